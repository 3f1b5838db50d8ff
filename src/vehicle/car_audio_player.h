#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/vehicle/vehicle_sound_output.h"

namespace engine {
class AudioSource;
class VehicleAudio;
}  // namespace engine

namespace tarmac {

// Plays the car's sounds from the values its VehicleAudio works out every frame: a
// looping engine tone pitched by the revs and a looping tyre squeal whose volume follows
// the wheels' slip. Both sound from the car's position.
class CarAudioPlayer : public engine::Component, public engine::VehicleSoundOutput {
 public:
  std::string engineClip = "synth:EngineTone";
  std::string skidClip = "synth:TyreSkid";
  // Overall loudness of each loop.
  float engineVolume = 0.8f;
  float skidVolume = 0.7f;

  engine::AudioSource* engineSource() const { return engine_.Get(); }
  engine::AudioSource* skidSource() const { return skid_.Get(); }

  void SetEngineSound(float pitch, float volume) override;
  void SetSkidSound(float volume, float pitch) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* MakeLoop(const std::string& clip);

  engine::Ref<engine::AudioSource> engine_;
  engine::Ref<engine::AudioSource> skid_;
  engine::Ref<engine::VehicleAudio> audio_;
};

}  // namespace tarmac
