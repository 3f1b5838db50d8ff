#include "game_base/data_player_settings.h"

#include "game_base/manager_player_settings.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/storage/scrambled_preference_store.h"

namespace tarmac {

engine::ScrambledPreferenceStore& Data_PlayerSettings::store() { return engine::Preferences::Of(engine()).scrambled(); }

// The text defaults are made from the enumerations on every read, as the names they store.
std::string Data_PlayerSettings::typeControl() { return store().GetString(
      KEY_CONTROL_TYPE, Manager_PlayerSettings::TypeControlName(Manager_PlayerSettings::TypeControl::ARROWS)); }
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
float Data_PlayerSettings::soundVolume() { return store().GetFloat(KEY_VOLUME, 1.0f); }
void Data_PlayerSettings::soundVolume(float value) { store().SetFloat(KEY_VOLUME, value); }
int Data_PlayerSettings::rateUsCounter() { return store().GetInt(KEY_RATE_US_COUNTER, 0); }
void Data_PlayerSettings::rateUsCounter(int value) { store().SetInt(KEY_RATE_US_COUNTER, value); }
bool Data_PlayerSettings::rateUs() { return store().GetBool(KEY_RATE_US, false); }
void Data_PlayerSettings::rateUs(bool value) { store().SetBool(KEY_RATE_US, value); }

}  // namespace tarmac
