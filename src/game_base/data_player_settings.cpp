/*
 * Reads and writes the player's settings directly in the engine's scrambled preference store.
 * Every getter supplies the default for an absent key, and every setter passes its value on
 * unchecked. Range checks therefore sit on the reading side, for the volume and the rate-us
 * counter only. Two flags on the component limit their warnings to one each.
 */
#include "game_base/data_player_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game_base/manager_player_settings.h"
#include "platform/core/log.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/storage/scrambled_preference_store.h"

namespace tarmac {

// Looked up again on each access, so no reference to the store is kept between calls.
engine::ScrambledPreferenceStore& Data_PlayerSettings::store() { return engine::Preferences::Of(engine()).scrambled(); }

// The text defaults are made from the enumerations on every read, as the names they store.
std::string Data_PlayerSettings::typeControl() { return store().GetString(
      KEY_CONTROL_TYPE, Manager_PlayerSettings::TypeControlName(Manager_PlayerSettings::TypeControl::ARROWS)); }
// Any text is accepted here; callers have to pass a member name that readers of the setting know.
void Data_PlayerSettings::typeControl(const std::string& value) { store().SetString(KEY_CONTROL_TYPE, value); }
std::string Data_PlayerSettings::units() { return store().GetString(KEY_UNITS, Manager_PlayerSettings::UnitsName(Units::KMH)); }
void Data_PlayerSettings::units(const std::string& value) { store().SetString(KEY_UNITS, value); }

bool Data_PlayerSettings::abs() { return store().GetBool(KEY_ABS, true); }
void Data_PlayerSettings::abs(bool value) { store().SetBool(KEY_ABS, value); }
bool Data_PlayerSettings::tc() { return store().GetBool(KEY_TC, true); }
void Data_PlayerSettings::tc(bool value) { store().SetBool(KEY_TC, value); }
bool Data_PlayerSettings::esp() { return store().GetBool(KEY_ESP, true); }
void Data_PlayerSettings::esp(bool value) { store().SetBool(KEY_ESP, value); }
int Data_PlayerSettings::language() { return store().GetInt(KEY_LANGUAGE, 0); }
void Data_PlayerSettings::language(int value) { store().SetInt(KEY_LANGUAGE, value); }
float Data_PlayerSettings::soundVolume() {
  const float stored = store().GetFloat(KEY_VOLUME, 1.0f);
  // NaN fails both comparisons and so reaches the repair below.
  if (stored >= 0.0f && stored <= 1.0f) return stored;
  // A forged or damaged volume: not-a-number reads as full volume, others are clamped.
  const float volume = std::isnan(stored) ? 1.0f : std::clamp(stored, 0.0f, 1.0f);
  // The store is not corrected, so every later read repairs the value again; the flag keeps those
  // reads from filling the log. A stored 1.7 is returned as 1 each time.
  if (!warnedVolume_)
    engine::Log::Warning("The stored sound volume " + std::to_string(stored) + " is outside 0 .. 1; using " +
                         std::to_string(volume));
  warnedVolume_ = true;
  return volume;
}
void Data_PlayerSettings::soundVolume(float value) { store().SetFloat(KEY_VOLUME, value); }
int Data_PlayerSettings::rateUsCounter() {
  const int stored = store().GetInt(KEY_RATE_US_COUNTER, 0);
  // Both ends are valid: 1000 is returned as it is, while 1001 and -1 restart at 0 instead of
  // being clamped.
  if (stored >= 0 && stored <= MAX_RATE_US_COUNTER) return stored;
  if (!warnedCounter_)
    engine::Log::Warning("The stored rate-us counter " + std::to_string(stored) + " is outside 0 .. " +
                         std::to_string(MAX_RATE_US_COUNTER) + "; counting from 0");
  warnedCounter_ = true;
  return 0;
}
void Data_PlayerSettings::rateUsCounter(int value) { store().SetInt(KEY_RATE_US_COUNTER, value); }
bool Data_PlayerSettings::rateUs() { return store().GetBool(KEY_RATE_US, false); }
void Data_PlayerSettings::rateUs(bool value) { store().SetBool(KEY_RATE_US, value); }

}  // namespace tarmac
