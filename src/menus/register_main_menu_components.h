#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The main menu's component types, their scene fields and the methods its scene may bind
// to button callbacks ("GUI_MainMenu.ShowGameMode", ...).
void RegisterMainMenuComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
