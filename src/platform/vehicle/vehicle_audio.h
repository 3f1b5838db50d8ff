#pragma once
// The car's sound state: gear, engine revs and the engine settings' idle and gear-up revs
// for read-outs (the HUD's revs bar), an engine sound pitched by the revs and a tyre skid
// sound from the wheels' slip. The sounds are played by a VehicleSoundOutput.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/vehicle/vehicle_sound_output.h"

namespace engine {

class ComponentRegistry;
class VehiclePhysics;

class VehicleAudio : public Component {
 public:
  // Engine loop pitch at idle and at the redline; volume at idle and at full throttle.
  float idlePitch = 0.7f;
  float redlinePitch = 2.1f;
  float idleVolume = 0.35f;
  float fullThrottleVolume = 1.0f;
  // Skid sound: slip (combined, in units of the tyre's peak slip) at which it starts and
  // at which it is at full volume.
  float skidStartSlip = 1.3f;
  float skidFullSlip = 4.0f;
  // Wind: full volume at this speed (it grows with the square of the speed below it).
  float windFullMps = 55.0f;

  // Gear in force: negative in reverse, 0 in neutral.
  int currentGear() const;
  float engineRpm() const;
  float idleRpm() const;
  float gearUpRpm() const;
  float enginePitch() const { return enginePitch_; }
  float engineVolume() const { return engineVolume_; }
  float skidVolume() const { return skidVolume_; }
  float skidPitch() const { return skidPitch_; }
  float engineLoad() const { return load_; }
  float windVolume() const { return windVolume_; }
  float windPitch() const { return windPitch_; }

  // The sound player; `owner` is the object that implements it (usually the component
  // itself), so a destroyed player is never called.
  void SetOutput(VehicleSoundOutput* output, Object* owner);

  void Update() override;

  static void Register(ComponentRegistry& registry);

 private:
  VehiclePhysics* Controller() const;
  void ComputeSounds(const VehiclePhysics& car, float dt);

  VehicleSoundOutput* output_ = nullptr;
  Ref<Object> outputOwner_;
  float enginePitch_ = 1;
  float engineVolume_ = 0;
  float skidVolume_ = 0;
  float skidPitch_ = 1;
  float load_ = 0;
  float windVolume_ = 0;
  float windPitch_ = 1;
};

}  // namespace engine
