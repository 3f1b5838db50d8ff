/*
 * Turns its object to face straight down on each update, with the world's z axis as up when it has
 * no parent.
 */
#include "vehicle/limit_rotation.h"

#include "platform/core/transform.h"

namespace tarmac {

void LimitRotation::Update() {
  engine::Transform* parent = transform().parent();
  const engine::Vec3 up = parent ? parent->forward() : engine::Vec3(0, 0, 1);
  transform().SetRotation(engine::LookRotation(engine::Vec3(0, -1, 0), up));
}

}  // namespace tarmac
