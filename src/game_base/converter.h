#pragma once
#include <functional>
#include <locale>
#include <optional>
#include <string>

#include "game_base/units.h"

namespace tarmac {

// Speeds, distances and durations as HUD text. Stateless apart from two hooks: where the
// player's unit comes from and which locale supplies the decimal separator.
class Converter {
 public:
  static constexpr const char* EMPTY_SPEED = "---";
  static constexpr const char* EMPTY_TIME = "-:--:---";
  static constexpr const char* RACE_TIME_SEPARATOR = ":";
  static constexpr float METERS_PER_SECOND_TO_KMH = 3.6f;
  static constexpr float METERS_PER_SECOND_TO_MPH = 2.237f;
  static constexpr float METERS_TO_KM = 0.001f;
  static constexpr float METERS_TO_MI = 0.0006213712f;
  static constexpr const char* UNITS_KMH = "KM/H";
  static constexpr const char* UNITS_MPH = "MPH";
  static constexpr const char* UNITS_KM = "KM";
  static constexpr const char* UNITS_MI = "MI";

  // The way back uses its own factors; they are deliberately not the inverses of the above.
  static constexpr float MPH_TO_METERS_PER_SECOND = 0.44704f;
  static constexpr float KMH_TO_METERS_PER_SECOND = 0.2777778f;
  static constexpr float MPH_TO_KMH = 1.609344f;

  using UnitsSource = std::function<Units()>;

  // The player-settings facade installs a source that reads the stored unit on every call.
  // Without one (or with an empty one) the game's default unit, km/h, is used.
  static void SetUnitsSource(UnitsSource source);
  // The locale whose decimal separator "0.00" texts use; by default the device's own.
  static void SetNumberLocale(const std::locale& locale);

  static float MSToKMH(std::optional<float> metersPerSecond);
  static float MSToMPH(std::optional<float> metersPerSecond);
  static float MetersToKM(std::optional<float> meters);
  static float MetersToMI(std::optional<float> meters);
  static float CurrentUnitsToMetersPerSecond(float units);
  static float CurrentUnitsToKMH(float units);

  static std::string MSToStringKMH(std::optional<float> metersPerSecond, bool includeUnits);
  static std::string MSToStringMPH(std::optional<float> metersPerSecond, bool includeUnits);
  static std::string MetersToStringKM(std::optional<float> meters, bool includeUnits, bool includeDecimals);
  static std::string MetersToStringMI(std::optional<float> meters, bool includeUnits, bool includeDecimals);
  static std::string MSToCurrentUnits(std::optional<float> metersPerSecond, bool includeUnits);
  static std::string MetersToCurrentUnits(std::optional<float> meters, bool includeUnits, bool includeDecimals);

  static std::string GetRaceTimeFromSeconds(std::optional<float> floatSecondsNullable, bool withMilis);
  static std::string SecondsToMmSs(float seconds);
  static std::string SecondsToHhMmSs(float seconds);

 private:
  static Units CurrentUnits();
  static std::string SpeedText(float value, const char* unit, bool includeUnits);
  static std::string DistanceText(float value, const char* unit, bool includeUnits, bool includeDecimals);
  static std::string TwoDecimals(float value);
};

}  // namespace tarmac
