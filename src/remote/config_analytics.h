#pragma once
#include "game_base/title_settings.h"
#include "platform/core/component.h"

namespace tarmac {

// The title's store identity and tracker settings (the fields of the title profile's
// analytics section). Copied from the running title's profile when it wakes, so the
// start scene names no per-title value.
class Config_Analytics : public engine::Component, public TitleSettings::Analytics {
 public:
  void Awake() override;
};

}  // namespace tarmac
