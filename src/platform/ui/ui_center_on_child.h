#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/ui_scroll_view.h"

namespace engine {

class Transform;

// Sits on the content of a scroll view (usually the grid) and brings one of its
// children to the middle of the window: the nearest one when a drag ends (Recenter), or
// the one asked for (CenterOn), moving the view there with a spring. `onCenter` is
// raised with the child's object as soon as the centring starts; `centeredObject` names
// it from then on.
class UICenterOnChild : public Component {
 public:
  float springStrength = 8.0f;
  Event<GameObject*> onCenter;

  GameObject* centeredObject() const { return centered_.Get(); }
  UIScrollView* scrollView();
  void Recenter();
  void CenterOn(Transform* child);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 ViewCentreWorld();
  Ref<UIScrollView> scrollView_;
  Ref<GameObject> centered_;
};

}  // namespace engine
