#pragma once
// Where the car's sounds go. The audio side implements it (an engine loop whose pitch and
// volume follow the values, a looping tyre squeal, the wind); the vehicle package only
// computes them.
namespace engine {

class VehicleSoundOutput {
 public:
  virtual ~VehicleSoundOutput() = default;
  // Every frame: the engine loop's pitch (1 = as recorded) and volume (0..1).
  virtual void SetEngineSound(float pitch, float volume) = 0;
  // Every frame: the tyre skid's volume (0 = silent) and pitch.
  virtual void SetSkidSound(float volume, float pitch) = 0;
  // Every frame: how hard the engine pulls (0 off the throttle .. 1 full), for an output
  // that blends an on-load and an off-load sound.
  virtual void SetEngineLoad(float /*load*/) {}
  // Every frame: the wind's volume (0 = still air) and pitch, rising with speed.
  virtual void SetWindSound(float /*volume*/, float /*pitch*/) {}
};

}  // namespace engine
