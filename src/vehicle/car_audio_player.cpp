#include "vehicle/car_audio_player.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_audio.h"

namespace tarmac {

void CarAudioPlayer::Awake() {
  engine_ = MakeLoop(engineClip);
  skid_ = MakeLoop(skidClip);
  audio_ = GetComponent<engine::VehicleAudio>();
  if (auto* audio = audio_.Get()) audio->SetOutput(this, this);
}

engine::AudioSource* CarAudioPlayer::MakeLoop(const std::string& clip) {
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->SetLoop(true);
  source->SetSpatialBlend(1.0f);
  source->SetVolume(0.0f);
  source->SetClip(engine::AudioSystem::Of(engine()).GetClip(clip, engine().assetDir()));
  return source;
}

void CarAudioPlayer::Start() {
  // Both loops run from the start; silence is a volume of 0, so a skid needs no restart.
  if (auto* source = engine_.Get()) source->Play();
  if (auto* source = skid_.Get()) source->Play();
}

void CarAudioPlayer::OnDestroy() {
  if (auto* audio = audio_.Get()) audio->SetOutput(nullptr, nullptr);
}

void CarAudioPlayer::SetEngineSound(float pitch, float volume) {
  if (auto* source = engine_.Get()) {
    source->SetPitch(pitch);
    source->SetVolume(volume * engineVolume);
  }
}

void CarAudioPlayer::SetSkidSound(float volume, float pitch) {
  if (auto* source = skid_.Get()) {
    source->SetPitch(pitch);
    source->SetVolume(volume * skidVolume);
  }
}

}  // namespace tarmac
