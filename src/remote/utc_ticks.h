#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarmac {

// A point in time as the stored "lastRefresh" text holds it: the decimal text of a signed
// 64-bit number whose bits 0-61 count 100-ns ticks since 0001-01-01 00:00:00 and whose
// bits 62-63 hold the kind of time (01: UTC). Values stored in that form read back.
class UtcTicks {
 public:
  static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr std::int64_t TICKS_PER_HOUR = TICKS_PER_SECOND * 3600;
  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
  static constexpr std::uint64_t TICKS_MASK = (std::uint64_t{1} << 62) - 1;
  static constexpr std::uint64_t KIND_UTC = std::uint64_t{1} << 62;

  static std::int64_t FromTimePoint(std::chrono::system_clock::time_point t);
  // The stored text of a UTC time.
  static std::string ToText(std::chrono::system_clock::time_point t);
  // The ticks of a stored text; nothing when the text is not a 64-bit decimal number.
  static std::optional<std::int64_t> ParseText(std::string_view text);
};

}  // namespace tarmac
