/*
 * Reads the starting Euler angles once, then advances only the yaw and writes all three back.
 */
#include "vehicle/rotate.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace tarmac {

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  angle.y += DEGREES_PER_SECOND * engine().time().deltaTime();
  transform().SetEulerAngles(angle);
}

}  // namespace tarmac
