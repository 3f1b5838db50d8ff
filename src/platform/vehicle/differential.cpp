#include "platform/vehicle/differential.h"

namespace engine {

// With mean and difference of the two spins, the engine's inertia only resists the mean and
// the locking torque only the difference; solved together as one 2x2 system per sub-step.
void Differential::Step(float h, float axleTorque, float reflectedInertia, SpinningWheel& left,
                        SpinningWheel& right) const {
  const float lock = LockingNmPerRadPerS();
  const float quarter = 0.25f * reflectedInertia;
  const float spread = left.spinRadPerS - right.spinRadPerS;
  const float aL = left.inertiaKgM2 + h * left.roadTorquePerSpinNms + quarter + h * lock;
  const float aR = right.inertiaKgM2 + h * right.roadTorquePerSpinNms + quarter + h * lock;
  const float b = quarter - h * lock;
  const float half = 0.5f * axleTorque;
  const float rhsL = h * (half + left.roadTorqueNm - lock * spread);
  const float rhsR = h * (half + right.roadTorqueNm + lock * spread);
  const float det = aL * aR - b * b;
  const float dL = (rhsL * aR - b * rhsR) / det;
  const float dR = (aL * rhsR - b * rhsL) / det;
  left.driveTorqueNm = half - lock * spread;
  right.driveTorqueNm = half + lock * spread;
  left.spinRadPerS = WheelSpin::ApplyBrakes(left.spinRadPerS + dL, aL + b, h, left);
  right.spinRadPerS = WheelSpin::ApplyBrakes(right.spinRadPerS + dR, aR + b, h, right);
}

}  // namespace engine
