/*
 * Converts between system clock times and the stored tick text, using one shared epoch and bit
 * layout.
 */
#include "remote/utc_ticks.h"

#include <charconv>

namespace tarmac {

std::int64_t UtcTicks::FromTimePoint(std::chrono::system_clock::time_point t) {
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  // One tick is 100 ns: a second past 1970 adds 1,000,000,000 / 100 = 10,000,000 ticks.
  return UNIX_EPOCH_TICKS + since / 100;
}

std::string UtcTicks::ToText(std::chrono::system_clock::time_point t) {
  const std::uint64_t bits = (static_cast<std::uint64_t>(FromTimePoint(t)) & TICKS_MASK) | KIND_UTC;
  return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::int64_t> UtcTicks::ParseText(std::string_view text) {
  std::int64_t value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover characters, such as a trailing space, make the whole text invalid.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & TICKS_MASK);
}

}  // namespace tarmac
