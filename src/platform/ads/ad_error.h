#pragma once
#include <string>

namespace engine {

// An ad network's error: an integer code and a description, with the text form the
// networks' logs append.
struct AdError {
  int code = 0;
  std::string description;

  std::string ToString() const { return "code " + std::to_string(code) + ", " + description; }
};

}  // namespace engine
