#pragma once
// Where the car's sounds go. The audio side implements it (an engine loop whose pitch and
// volume follow the values, a looping tyre squeal); the vehicle package only computes them.
namespace engine {

class VehicleSoundOutput {
 public:
  virtual ~VehicleSoundOutput() = default;
  // Every frame: the engine loop's pitch (1 = as recorded) and volume (0..1).
  virtual void SetEngineSound(float pitch, float volume) = 0;
  // Every frame: the tyre skid's volume (0 = silent) and pitch.
  virtual void SetSkidSound(float volume, float pitch) = 0;
};

}  // namespace engine
