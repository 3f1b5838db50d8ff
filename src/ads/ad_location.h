#pragma once
#include <cstdint>

namespace tarmac {

// Where an ad was shown.
enum class AdLocation : std::int32_t {
  none = 0,   // no location recorded yet
  game = 1,   // during play
  pause = 2,  // while the game was paused
};

}  // namespace tarmac
