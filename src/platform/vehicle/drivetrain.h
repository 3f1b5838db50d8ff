#pragma once
// Engine, launch clutch, automatic gearbox and differential of the driven axle.
//
// While the clutch is locked the engine turns with the wheels and its inertia is carried by
// them; while it slips (launching, idling, shifting) the engine spins on its own and the
// clutch passes its capacity in the direction of the slip.
#include "platform/vehicle/differential.h"
#include "platform/vehicle/engine_model.h"
#include "platform/vehicle/gearbox.h"
#include "platform/vehicle/launch_clutch.h"
#include "platform/vehicle/vehicle_tuning.h"
#include "platform/vehicle/wheel_spin.h"

namespace engine {

class Drivetrain {
 public:
  Drivetrain() : Drivetrain(VehicleTuning{}) {}
  explicit Drivetrain(const VehicleTuning& t);

  void Reset();
  // Once per fixed step: gear choice from the signed demand and the speed.
  void UpdateGearbox(float dt, float demand, float forwardSpeedMps, float drivenSpinRadPerS);
  // One sub-step with the engine throttle (0..1, after the driver aids).
  void Step(float h, float throttle, SpinningWheel& left, SpinningWheel& right);

  float EngineRpm() const;
  int Gear() const { return gearbox_.Gear(); }
  bool ClutchLocked() const { return locked_; }
  float ClutchTorqueNm() const { return clutchTorque_; }
  // Engine turns per wheel turn now (0 while shifting or in neutral).
  float EngagedRatio() const { return gearbox_.EngagedRatio(); }
  const EngineModel& engineModel() const { return engine_; }
  const Gearbox& gearbox() const { return gearbox_; }

 private:
  bool StepLocked(float h, float ratio, float throttle, SpinningWheel& left, SpinningWheel& right);
  void StepSlipping(float h, float ratio, float throttle, SpinningWheel& left, SpinningWheel& right);
  void StepNeutral(float h, float throttle, SpinningWheel& left, SpinningWheel& right);

  EngineModel engine_;
  Gearbox gearbox_;
  LaunchClutch clutch_;
  Differential differential_;
  float efficiency_ = 0.9f;
  float engineSpeed_ = 0;  // rad/s
  bool locked_ = false;
  bool matchRevs_ = false;
  float clutchTorque_ = 0;
};

}  // namespace engine
