#pragma once
#include <string>

namespace engine {

// What a stand-in network shows: one of the running title's sibling titles, with the
// store link a tap opens and the atlas sprite of its card.
struct HouseAd {
  std::string title;
  std::string link;
  std::string sprite;
};

}  // namespace engine
