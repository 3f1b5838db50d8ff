#pragma once

namespace engine {

class ComponentRegistry;

// Registers every UI component type with its scene-file fields (named as the members,
// except UISprite.type, written "spriteType"), the names of the UI
// enums, and the UI methods scene files may bind to callbacks ("UITweener.PlayForward",
// "UIGrid.Reposition", "UIScrollView.ResetPosition", "UICenterOnChild.Recenter").
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
