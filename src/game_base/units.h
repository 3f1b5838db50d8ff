#pragma once
#include <cstdint>

namespace tarmac {

// The player's speed unit. The values are the stored ones, so the settings store
// can alias this type (`using Units = tarmac::Units;`) and keep its saved data.
enum class Units : std::int32_t { MPH = 0, KMH = 1 };

}  // namespace tarmac
