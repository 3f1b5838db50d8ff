#pragma once
#include <string>

#include "platform/core/component.h"

namespace engine {
class ScrambledPreferenceStore;
}

namespace tarmac {

// The player's settings as keys of the scrambled store. Holds nothing itself: each
// property read goes to the store with its default, each write straight to the store.
// Control type and units are stored as member names; everything else as numbers.
class Data_PlayerSettings : public engine::Component {
 public:
  static constexpr const char* KEY_CONTROL_TYPE = "ControlType";
  static constexpr const char* KEY_UNITS = "Units";
  static constexpr const char* KEY_ABS = "ABS";
  static constexpr const char* KEY_TC = "TC";
  static constexpr const char* KEY_ESP = "ESP";
  static constexpr const char* KEY_LANGUAGE = "language";
  static constexpr const char* KEY_VOLUME = "Volume";
  static constexpr const char* KEY_RATE_US_COUNTER = "RateUsCounter";
  static constexpr const char* KEY_RATE_US = "RateUs";

  // Text settings: the stored member name ("ARROWS", "KMH" when absent).
  std::string typeControl();
  void typeControl(const std::string& value);
  std::string units();
  void units(const std::string& value);

  bool abs();
  void abs(bool value);
  bool tc();
  void tc(bool value);
  bool esp();
  void esp(bool value);
  int language();
  void language(int value);
  float soundVolume();
  void soundVolume(float value);
  // Stored visits since the last rating request, 0 .. MAX_RATE_US_COUNTER (a forged value
  // outside reads as 0, with a warning).
  static constexpr int MAX_RATE_US_COUNTER = 1000;
  int rateUsCounter();
  void rateUsCounter(int value);
  bool rateUs();
  void rateUs(bool value);

 private:
  bool warnedVolume_ = false;
  bool warnedCounter_ = false;
  engine::ScrambledPreferenceStore& store();
};

}  // namespace tarmac
