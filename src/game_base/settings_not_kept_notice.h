#pragma once
#include "platform/core/component.h"

namespace tarmac {

// A small line on the main menu that tells the player their changes will not be kept (the
// data folder or a settings file cannot be written, so the stores keep changes in memory).
// Its object shows only then; when the settings are saved as usual it hides itself before
// it is ever drawn.
class SettingsNotKeptNotice : public engine::Component {
 public:
  static constexpr const char* TYPE_NAME = "SettingsNotKeptNotice";
  // The localisation key of the notice's label.
  static constexpr const char* TEXT_KEY = "settingsNotKept";

  void Awake() override;
};

}  // namespace tarmac
