/*
 * Adds children to an object, from a template or empty, and finds the UI root above one; new
 * children take over the parent's layer.
 */
#include "platform/ui/ui_tools.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_root.h"

namespace engine {

GameObject* UITools::AddChild(GameObject* parent, const TemplateRef& templ) {
  if (!parent) {
    Log::Error("UITools::AddChild: no parent for " + templ.path);
    return nullptr;
  }
  GameObject* go = parent->engine().Instantiate(templ, &parent->transform());
  // The layer is set on the whole copy, since a template can bring children of its own.
  if (go) go->SetLayerRecursively(parent->layer());
  return go;
}

GameObject* UITools::AddChild(GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  GameObject* go = parent->engine().CreateGameObject(name);
  go->transform().SetParent(&parent->transform(), false);
  go->SetLayer(parent->layer());
  return go;
}

UIRoot* UITools::FindRoot(GameObject* go) { return go ? go->GetComponentInParent<UIRoot>() : nullptr; }

}  // namespace engine
