/*
 * Turns an object by blending Euler angles; Begin reuses the object's tween component and restarts
 * it from the current angles.
 */
#include "platform/ui/tween_rotation.h"

#include "platform/core/game_object.h"

namespace engine {

// At f 0.5, 0 to 90 gives 45.
void TweenRotation::OnUpdate(float f, bool) { transform().SetLocalEulerAngles(glm::mix(from, to, f)); }

TweenRotation* TweenRotation::Begin(GameObject* go, float duration, const Vec3& toEuler) {
  if (!go) return nullptr;
  auto* t = go->GetComponent<TweenRotation>();
  if (!t) t = go->AddComponent<TweenRotation>();
  t->from = go->transform().localEulerAngles();
  t->to = toEuler;
  t->duration = duration;
  t->style = UITweenStyle::Once;
  t->PlayFromStart(true);
  return t;
}

}  // namespace engine
