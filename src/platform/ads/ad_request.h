#pragma once
#include <string>

namespace engine {

// An ad request without options, with the text form the AdMob logs append.
struct AdRequest {
  std::string ToString() const { return "AdRequest{keywords=[], extras={}, testDevices=[]}"; }
};

}  // namespace engine
