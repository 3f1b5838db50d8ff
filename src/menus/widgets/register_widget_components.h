#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {
// SelectableButton, SelectionButtons, MultiToggledObjects, UISlideButton,
// UILocalizeCanvas and ButtonComponents with their scene fields.
void RegisterWidgetComponents(engine::ComponentRegistry& registry);
}  // namespace tarmac
