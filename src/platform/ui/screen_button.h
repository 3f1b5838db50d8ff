#pragma once
#include "platform/ui/ui_button.h"

namespace engine {

// The engine's own plain button: a click runs `onClick`, a press darkens its widget.
class ScreenButton : public UIButton {};

}  // namespace engine
