#pragma once
#include <string>

#include "platform/core/field_traits.h"

namespace engine {

class GameObject;
class UIRoot;

// Building screens from code.
class UITools {
 public:
  // A copy of the template as a child of `parent`, keeping the template's local
  // placement, on the parent's layer. Null (logged) when the template cannot be read.
  static GameObject* AddChild(GameObject* parent, const TemplateRef& templ);
  // A new empty child of `parent`.
  static GameObject* AddChild(GameObject* parent, const std::string& name = "GameObject");
  // The UI root above (or on) an object, or null.
  static UIRoot* FindRoot(GameObject* go);
};

}  // namespace engine
