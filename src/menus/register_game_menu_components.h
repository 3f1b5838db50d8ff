#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The pause screen's component types, their scene fields and the methods its scene
// binds to the controls' change callbacks ("GUI_GameMenuButtons.OnChangeUnitsValue", ...).
void RegisterGameMenuComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
