/*
 * Turns speeds, distances and durations into display text and converts typed-in units back. A
 * value in meters or meters per second goes through a unit factor first, then through a shared
 * formatter that picks whole digits, two decimals or a placeholder. The calls that follow the
 * player's unit ask the units source each time, so a changed setting shows at the next call. The
 * units source and the number locale are process-wide, while the durations use neither.
 */
#include "game_base/converter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tarmac {
namespace {

// Built on first use, so a source can be installed even while other static objects are still being
// initialised.
Converter::UnitsSource& UnitsSourceSlot() {
  static Converter::UnitsSource source;
  return source;
}

std::locale DeviceLocale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    // An environment naming a locale that is not installed: numbers fall back to a point.
    return std::locale::classic();
  }
}

// The device locale is looked up once, at the first use of the slot; after that only
// SetNumberLocale changes it.
std::locale& NumberLocaleSlot() {
  static std::locale locale = DeviceLocale();
  return locale;
}

// Halves go to the even neighbour (12.5 -> 12, 13.5 -> 14) whatever the FPU rounding mode.
float RoundHalfEven(float value) {
  // floor goes towards minus infinity, so the fraction is never negative: -2.5 gives -3 and 0.5,
  // and since -3 is odd the result is -2.
  const float floor = std::floor(value);
  const float fraction = value - floor;  // exact for every float
  if (fraction > 0.5f) return floor + 1.0f;
  if (fraction < 0.5f) return floor;
  return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

// A value that a truncation to a 32-bit integer can represent; NaN and infinities are not.
bool FitsInt(float value) { return value >= -2147483648.0f && value < 2147483648.0f; }

// Format "00" / "000": at least `width` digits, the sign in front of the zeros.
std::string Padded(long long value, std::size_t width) {
  // Widening to long long before taking the absolute value keeps even the lowest int
  // representable. Padded(-5, 2) gives "-05".
  std::string digits = std::to_string(std::llabs(value));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// The value is already whole when it is printed, so the rounding of "%.0f" has nothing left to
// decide. The largest float has 39 digits and fits the buffer.
std::string WholeNumber(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(RoundHalfEven(value)));
  return buffer;
}

// A missing value becomes -1, which an absolute product can never be, so the text functions
// recognise it by its sign. Direction is dropped: -10 m/s gives 36 km/h.
float AbsoluteProduct(std::optional<float> value, float factor) {
  if (!value) return -1.0f;
  return std::fabs(*value * factor);
}

}  // namespace

void Converter::SetUnitsSource(UnitsSource source) { UnitsSourceSlot() = std::move(source); }

void Converter::SetNumberLocale(const std::locale& locale) { NumberLocaleSlot() = locale; }

Units Converter::CurrentUnits() {
  const UnitsSource& source = UnitsSourceSlot();
  return source ? source() : Units::KMH;
}

float Converter::MSToKMH(std::optional<float> metersPerSecond) {
  return AbsoluteProduct(metersPerSecond, METERS_PER_SECOND_TO_KMH);
}

float Converter::MSToMPH(std::optional<float> metersPerSecond) {
  return AbsoluteProduct(metersPerSecond, METERS_PER_SECOND_TO_MPH);
}

float Converter::MetersToKM(std::optional<float> meters) { return AbsoluteProduct(meters, METERS_TO_KM); }

float Converter::MetersToMI(std::optional<float> meters) { return AbsoluteProduct(meters, METERS_TO_MI); }

// Unlike the conversions to display units, this keeps the sign and has no marker for a missing
// value.
float Converter::CurrentUnitsToMetersPerSecond(float units) {
  return CurrentUnits() == Units::MPH ? units * MPH_TO_METERS_PER_SECOND : units * KMH_TO_METERS_PER_SECOND;
}

float Converter::CurrentUnitsToKMH(float units) {
  return CurrentUnits() == Units::MPH ? units * MPH_TO_KMH : units;
}

std::string Converter::SpeedText(float value, const char* unit, bool includeUnits) {
  // An infinite speed has no whole-number text either; it shows the placeholder like NaN.
  std::string text = (value >= 0.0f && std::isfinite(value)) ? WholeNumber(value) : EMPTY_SPEED;
  if (includeUnits) text += std::string(" ") + unit;
  return text;
}

std::string Converter::DistanceText(float value, const char* unit, bool includeUnits, bool includeDecimals) {
  std::string text = EMPTY_SPEED;
  // The test rejects the -1 of a missing value, NaN and infinity in one go. The unit is still
  // appended to the placeholder, giving "--- KM".
  if (value >= 0.0f && std::isfinite(value)) text = includeDecimals ? TwoDecimals(value) : WholeNumber(value);
  if (includeUnits) text += std::string(" ") + unit;
  return text;
}

std::string Converter::TwoDecimals(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string text = buffer;
  const char separator = std::use_facet<std::numpunct<char>>(NumberLocaleSlot()).decimal_point();
  // snprintf follows the C locale, not the number locale, so the point is replaced by hand: 1234 m
  // becomes "1.23", then "1,23" where the separator is a comma. If no point was printed, the text
  // stays as it is.
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text[point] = separator;
  return text;
}

std::string Converter::MSToStringKMH(std::optional<float> metersPerSecond, bool includeUnits) {
  return SpeedText(MSToKMH(metersPerSecond), UNITS_KMH, includeUnits);
}

std::string Converter::MSToStringMPH(std::optional<float> metersPerSecond, bool includeUnits) {
  return SpeedText(MSToMPH(metersPerSecond), UNITS_MPH, includeUnits);
}

std::string Converter::MetersToStringKM(std::optional<float> meters, bool includeUnits, bool includeDecimals) {
  return DistanceText(MetersToKM(meters), UNITS_KM, includeUnits, includeDecimals);
}

std::string Converter::MetersToStringMI(std::optional<float> meters, bool includeUnits, bool includeDecimals) {
  return DistanceText(MetersToMI(meters), UNITS_MI, includeUnits, includeDecimals);
}

std::string Converter::MSToCurrentUnits(std::optional<float> metersPerSecond, bool includeUnits) {
  return CurrentUnits() == Units::MPH ? MSToStringMPH(metersPerSecond, includeUnits)
                                      : MSToStringKMH(metersPerSecond, includeUnits);
}

std::string Converter::MetersToCurrentUnits(std::optional<float> meters, bool includeUnits, bool includeDecimals) {
  return CurrentUnits() == Units::MPH ? MetersToStringMI(meters, includeUnits, includeDecimals)
                                      : MetersToStringKM(meters, includeUnits, includeDecimals);
}

std::string Converter::GetRaceTimeFromSeconds(std::optional<float> floatSecondsNullable, bool withMilis) {
  // The range check must come before the casts below, because converting NaN or an out-of-range
  // float to int is undefined.
  if (!floatSecondsNullable || !FitsInt(*floatSecondsNullable)) return EMPTY_TIME;
  const float seconds = *floatSecondsNullable;
  // Minutes are not wrapped into hours: an hour and two minutes reads 62.
  const int minutes = static_cast<int>(seconds) / 60;
  // For 83.5 s this leaves 23.5 after one minute, and the text becomes "1:23", or "1:23:500" with
  // milliseconds.
  const float rest = seconds - 60.0f * static_cast<float>(minutes);
  const int wholeSeconds = static_cast<int>(rest);
  std::string text = std::to_string(minutes) + RACE_TIME_SEPARATOR + Padded(wholeSeconds, 2);
  if (withMilis) {
    // Truncated, not rounded: a fraction of .9996 reads 999, where rounding would give a
    // four-digit 1000.
    const int millis = static_cast<int>((rest - static_cast<float>(wholeSeconds)) * 1000.0f);
    text += RACE_TIME_SEPARATOR + Padded(millis, 3);
  }
  return text;
}

std::string Converter::SecondsToMmSs(float seconds) {
  if (!FitsInt(seconds)) return EMPTY_TIME;
  const int minutes = static_cast<int>(seconds) / 60;
  // Only the seconds wrap at 60; the minutes run on, so 3725 s reads "62:05".
  const float rest = std::fmod(seconds, 60.0f);
  return Padded(minutes, 2) + ":" + Padded(static_cast<int>(rest), 2);
}

std::string Converter::SecondsToHhMmSs(float seconds) {
  if (!FitsInt(seconds)) return EMPTY_TIME;
  const int hours = static_cast<int>(seconds) / 3600;
  // Whole hours are removed first, which keeps the minutes below 60: 3725 s leaves 125 s and reads
  // "1 h 02:05".
  return std::to_string(hours) + " h " + SecondsToMmSs(std::fmod(seconds, 3600.0f));
}

}  // namespace tarmac
