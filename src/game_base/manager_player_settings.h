#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game_base/singleton.h"
#include "game_base/data_player_settings.h"
#include "platform/core/object.h"
#include "game_base/units.h"

namespace tarmac {

// The one way to read or write the player's settings. Nothing is cached: every read goes
// to the store and every write straight to it, so a change made in one screen is seen by
// the next read anywhere.
//
// Creation order: the manager takes its Data_PlayerSettings companion and applies the
// stored language in Awake, which runs for every object of the start scene before any
// Start, so screens may read the settings from their Start (or later) on.
class Manager_PlayerSettings : public Singleton<Manager_PlayerSettings> {
 public:
  enum class TypeControl : std::int32_t { ARROWS = 0, STEER = 1, ACCEL = 2 };
  using Units = tarmac::Units;
  enum class Language : std::int32_t { English = 0, Spanish = 1, Portuguese = 2 };

  // Taken in Awake from this manager's own object.
  engine::Ref<Data_PlayerSettings> dataPlayerSettings;

  TypeControl GetTypeControl();
  void SetTypeControl(TypeControl typeControl);
  Units GetUnits();
  void SetUnits(Units units);
  bool GetAbs();
  void SetAbs(bool value);
  bool GetTc();
  void SetTc(bool value);
  bool GetEsp();
  void SetEsp(bool value);
  Language GetLanguage();
  // Stores the value, reads it back and makes that language the interface's.
  void SetLanguage(Language language);
  float GetSoundVolume();
  void SetSoundVolume(float volume);
  int GetRateUsCounter();
  void SetRateUsCounter(int counter);
  bool GetRateUs();
  void SetRateUs(bool rated);

  void Awake() override;
  void OnDestroy() override;

  // Member names, exactly as spelled in the enumerations.
  static const char* TypeControlName(TypeControl value);
  static const char* UnitsName(Units value);
  static const char* LanguageName(Language value);
  static std::optional<TypeControl> ParseTypeControl(std::string_view name);
  static std::optional<Units> ParseUnits(std::string_view name);

  // Warnings for a stored text that names no member (it then reads as the default).
  static constexpr const char* WARNING_BAD_CONTROL_TYPE = "Stored control type names no control type, using ARROWS: ";
  static constexpr const char* WARNING_BAD_UNITS = "Stored units name no unit, using KMH: ";

 private:
  Data_PlayerSettings* data();
  void ApplyLanguage(Language language);

  // The unit text last warned about, so a per-frame read does not flood the log.
  std::string warnedControlType_;
  std::string warnedUnits_;
};

}  // namespace tarmac
