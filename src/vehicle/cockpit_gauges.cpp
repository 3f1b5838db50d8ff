/*
 * Turns the two dashboard needles in each late update from the speed and revs that CarStatus
 * gives; without a CarStatus they stay where they are.
 */
#include "vehicle/cockpit_gauges.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "vehicle/car_status.h"

namespace tarmac {

float CockpitGauges::NeedleAngle(float reading) const {
  // With the default angles, 0 gives 120 degrees, 0.5 gives 0 and 1 gives -120.
  return restAngle - sweepAngle * std::clamp(reading, 0.0f, 1.0f);
}

void CockpitGauges::LateUpdate() {
  if (!status_) status_ = GetComponent<CarStatus>();
  CarStatus* status = status_.Get();
  if (!status) return;
  const float kmh = status->GetSpeedMSFloat() * 3.6f;
  Turn(speedNeedle.Get(), NeedleAngle(fullScaleSpeedKmh > 0 ? kmh / fullScaleSpeedKmh : 0.0f));
  Turn(revNeedle.Get(), NeedleAngle(status->GetRevs01Range()));
}

void CockpitGauges::Turn(engine::GameObject* needle, float angle) {
  if (!needle) return;
  const engine::Vec3 euler = needle->transform().localEulerAngles();
  // Only z is replaced, so the needle keeps its tilt.
  needle->transform().SetLocalEulerAngles({euler.x, euler.y, angle});
}

}  // namespace tarmac
