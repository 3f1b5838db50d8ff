/*
 * Turns the car's state into pitch and volume for the engine, skid and wind sounds. Update works
 * on the VehiclePhysics found beside this component: ComputeSounds reads revs, throttle, wheel
 * slip and speed and stores the results in members, which are then handed to the player if it is
 * still alive. The getters therefore stay current even with no player set. Without a
 * VehiclePhysics the idle and gear-up revs come from the default tuning.
 */
#include "platform/vehicle/vehicle_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registration.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_physics.h"

namespace engine {
namespace {
// The engine note follows the throttle with this time constant, so a gear change does not
// click the volume.
constexpr float LOAD_TIME_S = 0.15f;
// The squeal rises a little in pitch with the car's speed.
constexpr float SKID_PITCH_PER_MPS = 0.01f;
constexpr float DEG2RAD_F = 0.0174532925f;
}  // namespace

VehiclePhysics* VehicleAudio::Controller() const { return GetComponent<VehiclePhysics>(); }

int VehicleAudio::currentGear() const {
  const VehiclePhysics* c = Controller();
  return c ? c->gear() : 0;
}

float VehicleAudio::engineRpm() const {
  const VehiclePhysics* c = Controller();
  return c ? c->engineRpm() : 0.0f;
}

float VehicleAudio::idleRpm() const {
  const VehiclePhysics* c = Controller();
  return c ? c->idleRpm() : VehicleTuning{}.engine.idleRpm;
}

float VehicleAudio::gearUpRpm() const {
  const VehiclePhysics* c = Controller();
  return c ? c->gearUpRpm() : VehicleTuning{}.gearbox.upshiftRpmFullThrottle;
}

void VehicleAudio::SetOutput(VehicleSoundOutput* output, Object* owner) {
  output_ = output;
  outputOwner_ = owner;
}

void VehicleAudio::ComputeSounds(const VehiclePhysics& car, float dt) {
  const VehicleTuning& t = car.tuning();
  const float idle = t.engine.idleRpm, redline = t.engine.redlineRpm;
  // Revs run from 0 at idle to 1 at the redline and may overshoot to 1.2, so with the default
  // pitches the note tops out at 0.7 + 1.4 * 1.2 = 2.38. The floor of 1 rpm avoids dividing by
  // zero.
  const float revs = std::clamp((car.engineRpm() - idle) / std::max(redline - idle, 1.0f), 0.0f, 1.2f);
  enginePitch_ = idlePitch + (redlinePitch - idlePitch) * revs;
  const float throttle = std::clamp(std::fabs(car.throttleInput), 0.0f, 1.0f);
  // The cap of 1 makes a frame longer than the time constant land on the throttle instead of
  // overshooting it.
  load_ += (throttle - load_) * std::min(1.0f, dt / LOAD_TIME_S);
  // High revs stay audible off the throttle: at the redline with no load the default volume is
  // 0.35 + 0.65 * 0.3 = 0.545.
  engineVolume_ = idleVolume + (fullThrottleVolume - idleVolume) * std::max(load_, 0.3f * revs);

  float worst = 0, slideSpeed = 0;
  if (const VehicleModel* m = car.model()) {
    for (int i = 0; i < VehicleModel::WHEELS; ++i) {
      const WheelState& w = m->wheel(i);
      if (!w.grounded) continue;
      const TyreTuning& tyre = i < 2 ? t.front.tyre : t.rear.tyre;
      const float sx = w.slipRatio / tyre.peakSlipRatio;
      const float sy = std::tan(w.slipAngleDeg * DEG2RAD_F) / std::tan(tyre.peakSlipAngleDeg * DEG2RAD_F);
      // Both slips are in units of their own peak, so they combine as a vector length; the worst
      // grounded wheel sets the squeal.
      worst = std::max(worst, std::sqrt(sx * sx + sy * sy));
    }
    slideSpeed = std::fabs(m->ForwardSpeedMps());
  }
  // A car at a standstill does not squeal, whatever its slip reads.
  const float moving = std::clamp(slideSpeed / 2.0f, 0.0f, 1.0f);
  // With the defaults, a combined slip of 2.65 gives half volume once the car moves at 2 m/s or
  // more.
  skidVolume_ = std::clamp((worst - skidStartSlip) / (skidFullSlip - skidStartSlip), 0.0f, 1.0f) * moving;
  skidPitch_ = 0.9f + SKID_PITCH_PER_MPS * std::min(slideSpeed, 30.0f);
  const float air = std::clamp(slideSpeed / std::max(windFullMps, 1.0f), 0.0f, 1.0f);
  windVolume_ = air * air;
  windPitch_ = 0.8f + 0.5f * air;
}

void VehicleAudio::Update() {
  const VehiclePhysics* car = Controller();
  if (!car) return;
  ComputeSounds(*car, engine().time().deltaTime());
  if (!output_ || !outputOwner_) return;
  output_->SetEngineSound(enginePitch_, engineVolume_);
  output_->SetSkidSound(skidVolume_, skidPitch_);
  output_->SetEngineLoad(load_);
  output_->SetWindSound(windVolume_, windPitch_);
}

void VehicleAudio::Register(ComponentRegistry& registry) {
  registry.Register<VehicleAudio>("VehicleAudio")
      .Field("idlePitch", &VehicleAudio::idlePitch, FieldRange{0, 4})
      .Field("windFullMps", &VehicleAudio::windFullMps, FieldRange{0, 1000})
      .Field("redlinePitch", &VehicleAudio::redlinePitch, FieldRange{0, 4})
      .Field("idleVolume", &VehicleAudio::idleVolume, FieldRange{0, 1})
      .Field("fullThrottleVolume", &VehicleAudio::fullThrottleVolume, FieldRange{0, 1})
      .Field("skidStartSlip", &VehicleAudio::skidStartSlip, FieldRange{0, 100})
      .Field("skidFullSlip", &VehicleAudio::skidFullSlip, FieldRange{0, 100});
}

}  // namespace engine
