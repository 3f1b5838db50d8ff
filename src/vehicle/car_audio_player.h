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

// Plays the car's sounds from the values its VehicleAudio works out every frame: the
// engine as two loops pitched by the revs (on the throttle, harsh and loud; off it, a
// softer burble) blended by the engine's load, a looping tyre squeal whose volume follows
// the wheels' slip, and the wind, which grows with speed. All sound from the car.
class CarAudioPlayer : public engine::Component, public engine::VehicleSoundOutput {
 public:
  std::string engineClip = "synth:EngineTone";
  std::string engineOffLoadClip = "synth:EngineOffLoad";
  std::string skidClip = "synth:TyreSkid";
  std::string windClip = "synth:Wind";
  // The loops play at full volume up to this distance from the car.
  static constexpr float FULL_VOLUME_DISTANCE_M = 6.0f;
  // Overall loudness of each loop.
  float engineVolume = 0.8f;
  float engineOffLoadVolume = 0.55f;
  float skidVolume = 0.7f;
  float windVolume = 0.45f;

  engine::AudioSource* engineSource() const { return engine_.Get(); }
  engine::AudioSource* engineOffLoadSource() const { return engineOff_.Get(); }
  engine::AudioSource* skidSource() const { return skid_.Get(); }
  engine::AudioSource* windSource() const { return wind_.Get(); }

  void SetEngineSound(float pitch, float volume) override;
  void SetSkidSound(float volume, float pitch) override;
  void SetEngineLoad(float load) override;
  void SetWindSound(float volume, float pitch) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* MakeLoop(const std::string& clip);

  // The on-load loop plays louder the harder the engine pulls, the off-load one softer.
  void MixEngine();

  engine::Ref<engine::AudioSource> engine_;
  engine::Ref<engine::AudioSource> engineOff_;
  engine::Ref<engine::AudioSource> skid_;
  engine::Ref<engine::AudioSource> wind_;
  float engineLevel_ = 0;
  float load_ = 0;
  engine::Ref<engine::VehicleAudio> audio_;
};

}  // namespace tarmac
