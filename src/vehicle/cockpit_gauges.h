#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tarmac {

class CarStatus;

// The needles of the dashboard's speedometer and rev counter, on the player car next to
// its CarStatus. Each needle object turns about its local z axis: `restAngle` degrees at
// zero, sweeping `sweepAngle` degrees clockwise (as the driver sees it) to full scale.
// The rev counter reads the same 0..1 range as the HUD's rev bar.
class CockpitGauges : public engine::Component {
 public:
  engine::Ref<engine::GameObject> speedNeedle;
  engine::Ref<engine::GameObject> revNeedle;
  float fullScaleSpeedKmh = 200.0f;
  float restAngle = 120.0f;
  float sweepAngle = 240.0f;

  // The needle's angle for a reading of 0..1 (clamped).
  float NeedleAngle(float reading) const;

  void LateUpdate() override;

 private:
  static void Turn(engine::GameObject* needle, float angle);
  engine::Ref<CarStatus> status_;
};

}  // namespace tarmac
