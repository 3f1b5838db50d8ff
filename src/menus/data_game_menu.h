#pragma once
#include "platform/core/component.h"

namespace tarmac {

// Companion of Manager_GameMenu on its object; the pause menu keeps no data of its own.
class Data_GameMenu : public engine::Component {};

}  // namespace tarmac
