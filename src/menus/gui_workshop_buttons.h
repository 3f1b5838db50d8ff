#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event_handler.h"

namespace tarmac {

class GUI_Workshop;

// What a workshop button does when pressed.
enum class WorkshopControls : std::int32_t { DRIVE = 0, VIDEO_REWARD = 1, APPLY = 2 };

// On each workshop button: turns a press into a call on the workshop screen.
class GUI_Workshop_Buttons : public engine::Component, public engine::UIEventHandler {
 public:
  WorkshopControls workshopControl = WorkshopControls::DRIVE;
  // Taken from Manager_Workshop before the first frame.
  engine::Ref<GUI_Workshop> gui;

  void Start() override;
  void OnClick() override;
};

}  // namespace tarmac
