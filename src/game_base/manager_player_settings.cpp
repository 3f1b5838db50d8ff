/*
 * Translates between the typed settings that callers use and the names and numbers kept by the
 * Data_PlayerSettings companion. Getters and setters reach the companion through data(); without
 * one, a getter answers a fixed default and a setter does nothing. Awake secures the companion
 * first, then applies the stored language and gives Converter a callback into GetUnits, which
 * OnDestroy takes away again.
 */
#include "game_base/manager_player_settings.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"
#include "game_base/converter.h"

namespace tarmac {

using engine::Log;

// These names are also the stored format: SetTypeControl writes them and ParseTypeControl compares
// against them. Changing a string makes text stored under the old name read as ARROWS. The empty
// result is for a value outside the enumeration, which a cast can produce.
const char* Manager_PlayerSettings::TypeControlName(TypeControl value) {
  switch (value) {
    case TypeControl::ARROWS:
      return "ARROWS";
    case TypeControl::STEER:
      return "STEER";
    case TypeControl::ACCEL:
      return "ACCEL";
  }
  return "";
}

const char* Manager_PlayerSettings::UnitsName(Units value) {
  switch (value) {
    case Units::MPH:
      return "MPH";
    case Units::KMH:
      return "KMH";
  }
  return "";
}

// The empty result tells ApplyLanguage that a number is no known language, so no member may have
// an empty name.
const char* Manager_PlayerSettings::LanguageName(Language value) {
  switch (value) {
    case Language::English:
      return "English";
    case Language::Spanish:
      return "Spanish";
    case Language::Portuguese:
      return "Portuguese";
  }
  return "";
}

// Compares with the output of TypeControlName, so the match is exact: "STEER" gives STEER, "steer"
// gives nullopt. A new member has to be added to this list as well as to the switch, or its stored
// name will not be read back.
std::optional<Manager_PlayerSettings::TypeControl> Manager_PlayerSettings::ParseTypeControl(std::string_view name) {
  for (TypeControl t : {TypeControl::ARROWS, TypeControl::STEER, TypeControl::ACCEL})
    if (name == TypeControlName(t)) return t;
  return std::nullopt;
}

std::optional<Manager_PlayerSettings::Units> Manager_PlayerSettings::ParseUnits(std::string_view name) {
  for (Units u : {Units::MPH, Units::KMH})
    if (name == UnitsName(u)) return u;
  return std::nullopt;
}

void Manager_PlayerSettings::Awake() {
  // Awake, not Start: every object of the start scene wakes before any of them starts,
  // so the consent screen finds the settings ready whatever its place in the scene.
  engine().app().SetSleepTimeout(engine::Application::NEVER_SLEEP);
  dataPlayerSettings = GetComponent<Data_PlayerSettings>();
  if (!dataPlayerSettings) {
    // The data component holds nothing itself, so one made here reads the same store.
    Log::Error("Manager_PlayerSettings has no Data_PlayerSettings on its object; adding one");
    // This has to happen before ApplyLanguage below, because GetLanguage reads through the
    // companion and would otherwise answer English.
    dataPlayerSettings = gameObject()->AddComponent<Data_PlayerSettings>();
  }
  ApplyLanguage(GetLanguage());
  // Every unit conversion asks the store, so a change in the pause menu shows at once.
  engine::Ref<Manager_PlayerSettings> self(this);
  // The callback holds a Ref instead of a bare `this`, so a call after the manager has died finds
  // it empty and answers KMH.
  Converter::SetUnitsSource([self] { return self ? self->GetUnits() : Units::KMH; });
}

// The base call comes first and raises the quitting flag, after which instance() returns null.
void Manager_PlayerSettings::OnDestroy() {
  Singleton<Manager_PlayerSettings>::OnDestroy();
  Converter::SetUnitsSource(nullptr);
}

// Looks the companion up again when the reference is empty, as it is before Awake or after the
// companion died. The result can still be null, so callers check it.
Data_PlayerSettings* Manager_PlayerSettings::data() {
  if (!dataPlayerSettings) dataPlayerSettings = GetComponent<Data_PlayerSettings>();
  return dataPlayerSettings.Get();
}

Manager_PlayerSettings::TypeControl Manager_PlayerSettings::GetTypeControl() {
  Data_PlayerSettings* d = data();
  if (!d) return TypeControl::ARROWS;
  std::string stored = d->typeControl();
  if (auto t = ParseTypeControl(stored)) return *t;
  // Only member names are ever written; anything else came from outside. Read every
  // physics step, so it is reported once per distinct text.
  if (stored != warnedControlType_) {
    Log::Warning(std::string(WARNING_BAD_CONTROL_TYPE) + "\"" + stored + "\"");
    // Only the latest bad text is remembered, so two bad texts that alternate are each reported
    // again.
    warnedControlType_ = stored;
  }
  return TypeControl::ARROWS;
}

void Manager_PlayerSettings::SetTypeControl(TypeControl typeControl) {
  if (Data_PlayerSettings* d = data()) d->typeControl(TypeControlName(typeControl));
}

// Works like GetTypeControl: a known name is returned at once, and an unknown one is warned about
// when it differs from the last one reported, then reads as KMH.
Manager_PlayerSettings::Units Manager_PlayerSettings::GetUnits() {
  Data_PlayerSettings* d = data();
  if (!d) return Units::KMH;
  std::string stored = d->units();
  if (auto u = ParseUnits(stored)) return *u;
  if (stored != warnedUnits_) {
    Log::Warning(std::string(WARNING_BAD_UNITS) + "\"" + stored + "\"");
    warnedUnits_ = stored;
  }
  return Units::KMH;
}

void Manager_PlayerSettings::SetUnits(Units units) {
  if (Data_PlayerSettings* d = data()) d->units(UnitsName(units));
}

// Without a companion the three driving aids, ABS, TC and ESP, all read as switched on.
bool Manager_PlayerSettings::GetAbs() { return data() ? data()->abs() : true; }
void Manager_PlayerSettings::SetAbs(bool value) {
  if (Data_PlayerSettings* d = data()) d->abs(value);
}
bool Manager_PlayerSettings::GetTc() { return data() ? data()->tc() : true; }
void Manager_PlayerSettings::SetTc(bool value) {
  if (Data_PlayerSettings* d = data()) d->tc(value);
}
bool Manager_PlayerSettings::GetEsp() { return data() ? data()->esp() : true; }
void Manager_PlayerSettings::SetEsp(bool value) {
  if (Data_PlayerSettings* d = data()) d->esp(value);
}

Manager_PlayerSettings::Language Manager_PlayerSettings::GetLanguage() {
  // The stored number is cast without a range check, so a stored 7 comes back as a Language with
  // no name. ApplyLanguage handles that case.
  return data() ? static_cast<Language>(data()->language()) : Language::English;
}

void Manager_PlayerSettings::SetLanguage(Language language) {
  Data_PlayerSettings* d = data();
  if (!d) return;
  // The language is stored as its number, unlike the control type and units, so the enumerators
  // must keep their values.
  d->language(static_cast<int>(language));
  // What the store holds is what the player will see after a restart, so show that.
  ApplyLanguage(GetLanguage());
}

// An unknown number leaves the interface language as it was: 3 has no name, so it is logged and
// SetLanguage is not called.
void Manager_PlayerSettings::ApplyLanguage(Language language) {
  const char* name = LanguageName(language);
  if (!*name) {
    Log::Warning("Stored language " + std::to_string(static_cast<int>(language)) + " is no language; keeping " +
                 engine::UISystem::Of(engine()).localization().language());
    return;
  }
  engine::UISystem::Of(engine()).localization().SetLanguage(name);
}

float Manager_PlayerSettings::GetSoundVolume() { return data() ? data()->soundVolume() : 1.0f; }
void Manager_PlayerSettings::SetSoundVolume(float volume) {
  if (Data_PlayerSettings* d = data()) d->soundVolume(volume);
}
int Manager_PlayerSettings::GetRateUsCounter() { return data() ? data()->rateUsCounter() : 0; }
void Manager_PlayerSettings::SetRateUsCounter(int counter) {
  if (Data_PlayerSettings* d = data()) d->rateUsCounter(counter);
}
bool Manager_PlayerSettings::GetRateUs() { return data() ? data()->rateUs() : false; }
void Manager_PlayerSettings::SetRateUs(bool rated) {
  if (Data_PlayerSettings* d = data()) d->rateUs(rated);
}

}  // namespace tarmac
