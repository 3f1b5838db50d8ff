#pragma once

namespace engine {

class ComponentRegistry;

// Scene-file names and fields of MeshRenderer, Camera, Light and RenderSettings.
//   {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [2, 1, 4]}, "color": "#c03030"}
//   {"type": "Camera", "fieldOfView": 60, "cullingMask": ["Default", "Car"], "clearFlags": "Sky"}
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
