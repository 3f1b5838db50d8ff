/*
 * Turns an arrow toward a target by way of a helper object under the camera. Init builds the
 * helper, called from AttachTo, or from OnEnable if `from` is already set. LateUpdate then swings
 * the helper in world space and copies its local rotation to the arrow. OnDestroy removes the
 * helper, which hangs on the camera rather than on the arrow.
 */
#include "vehicle/arrow.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tarmac {

void Arrow::OnEnable() {
  myTransform = gameObject();
  if (from) Init();
}

void Arrow::Init() {
  if (engine::GameObject* old = arrowHelper.Get()) engine().Destroy(old);
  arrowHelper.Reset();
  engine::GameObject* camera = from.Get();
  if (!camera) return;
  engine::GameObject* helper = engine().world().Create(HELPER_NAME, camera->sceneHandle());
  helper->transform().SetParent(&camera->transform(), false);
  helper->transform().SetLocalPosition(engine::Vec3(0.0f));
  helper->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  arrowHelper = helper;
}

void Arrow::AttachTo(engine::Transform& camera) {
  from = camera.gameObject();
  if (transform().parent() != &camera) {
    transform().SetParent(&camera, false);
    transform().SetLocalPosition(offsetFromCamera);
    transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  Init();
}

void Arrow::LateUpdate() {
  engine::GameObject* targetObject = to.Get();
  engine::GameObject* helperObject = arrowHelper.Get();
  if (!targetObject || !from || !helperObject) return;
  engine::Transform* target = &targetObject->transform();
  engine::Transform* helper = &helperObject->transform();
  const engine::Vec3 d = target->position() - helper->position();
  // This close to the target there is no usable direction, so the last rotation stays.
  if (glm::length(d) <= 0.001f) return;
  // At the default speed and 60 frames a second this is 8 / 60, about 0.13 of the remaining turn;
  // the clamp stops a frame longer than 0.125 s from overshooting.
  const float t = engine::Clamp01(rotationSpeed * engine().time().deltaTime());
  helper->SetRotation(glm::slerp(helper->rotation(), engine::LookRotation(d), t));
  transform().SetLocalRotation(helper->localRotation());
}

void Arrow::OnDestroy() {
  if (engine::GameObject* helper = arrowHelper.Get()) engine().Destroy(helper);
}

}  // namespace tarmac
