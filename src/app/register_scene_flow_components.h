#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The scene flow (scenario loader, loading bars, back key) and the start scene's
// managers with their companions: component types and their scene-file fields.
void RegisterSceneFlowComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
