#pragma once
// The driven axle's differential: splits the axle torque between the two wheels and, when
// the clutch is locked, makes them carry the engine's inertia through the gears. A limited
// slip differential adds a torque that ties the two sides together.
#include "platform/vehicle/vehicle_tuning.h"
#include "platform/vehicle/wheel_spin.h"

namespace engine {

class Differential {
 public:
  Differential() = default;
  explicit Differential(const DifferentialTuning& t) : t_(t) {}

  // One implicit sub-step of both wheels. `axleTorque` is the drive into the differential,
  // `reflectedInertia` the engine's inertia seen at the axle (0 when the clutch slips).
  // Updates both spins and their drive torques.
  void Step(float h, float axleTorque, float reflectedInertia, SpinningWheel& left, SpinningWheel& right) const;

  float LockingNmPerRadPerS() const { return t_.type == DifferentialType::Limited ? t_.lockingNmPerRadPerS : 0.0f; }

 private:
  DifferentialTuning t_;
};

}  // namespace engine
