#pragma once
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace engine {

class Engine;

// Where scripted input presses a UI object named in a script ("click BtAccept"): the
// centre of the topmost visible widget of that name as of the last UI layout, in screen
// pixels from the bottom-left. Nothing when no such widget is on screen (hidden, in an
// inactive panel, or in no loaded scene).
std::optional<Vec2> LocateUIObject(Engine& engine, const std::string& name);

}  // namespace engine
