#pragma once
#include "platform/ui/ui_label.h"

namespace engine {

// The engine's own plain text element. It draws like a label; it is localised from
// outside (a localising component sets its text), so scene files give it no key.
class ScreenText : public UILabel {};

}  // namespace engine
