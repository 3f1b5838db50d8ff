#pragma once
// Automatic gearbox: picks first or reverse from the driver's demand and the car's speed,
// shifts up and down by shaft revs with throttle-dependent points, and interrupts the
// drive for the shift time.
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

class Gearbox {
 public:
  static constexpr int NEUTRAL = 0;
  static constexpr int REVERSE = -1;

  Gearbox() : Gearbox(GearboxTuning{}) {}
  explicit Gearbox(const GearboxTuning& t) : t_(t) {}

  // Once per fixed step. `demand` is the signed throttle (negative asks for reverse),
  // `shaftRpm` the revs the engine would turn in the current gear at the wheels' speed.
  void Update(float dt, float demand, float forwardSpeedMps, float shaftRpm);
  void Reset();

  // The gear in force: negative in reverse, 0 in neutral. During a shift it is the gear
  // being left; the drive is interrupted until the new one engages.
  int Gear() const { return gear_; }
  bool Shifting() const { return shifting_; }
  int TargetGear() const { return shifting_ ? target_ : gear_; }
  int ForwardGearCount() const { return static_cast<int>(t_.forwardRatios.size()); }
  // Engine turns per wheel turn in `gear`: negative in reverse, 0 in neutral.
  float TotalRatio(int gear) const;
  // Ratio that drives the wheels now: 0 while shifting or in neutral.
  float EngagedRatio() const { return shifting_ ? 0.0f : TotalRatio(gear_); }
  // True in the step where a new gear has just engaged (the drivetrain matches revs).
  bool JustEngaged() const { return justEngaged_; }
  float UpshiftRpm(float throttle) const;
  float DownshiftRpm(float throttle) const;
  const GearboxTuning& tuning() const { return t_; }

 private:
  void StartShift(int gear);

  GearboxTuning t_;
  int gear_ = NEUTRAL;
  int target_ = NEUTRAL;
  bool shifting_ = false;
  bool justEngaged_ = false;
  float shiftTimer_ = 0;
  float timeInGear_ = 0;
};

}  // namespace engine
