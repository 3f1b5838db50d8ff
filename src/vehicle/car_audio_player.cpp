#include "vehicle/car_audio_player.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_audio.h"

namespace tarmac {

void CarAudioPlayer::Awake() {
  engine_ = MakeLoop(engineClip);
  engineOff_ = MakeLoop(engineOffLoadClip);
  skid_ = MakeLoop(skidClip);
  wind_ = MakeLoop(windClip);
  audio_ = GetComponent<engine::VehicleAudio>();
  if (auto* audio = audio_.Get()) audio->SetOutput(this, this);
}

engine::AudioSource* CarAudioPlayer::MakeLoop(const std::string& clip) {
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->SetLoop(true);
  source->SetSpatialBlend(1.0f);
  // Full volume out to the chase camera's distance: the player's own car is the loudest
  // thing in the mix, and it fades only for cars heard from further away.
  source->SetDistances(FULL_VOLUME_DISTANCE_M, source->maxDistance());
  source->SetVolume(0.0f);
  source->SetClip(engine::AudioSystem::Of(engine()).GetClip(clip, engine().assetDir()));
  return source;
}

void CarAudioPlayer::Start() {
  // The loops run from the start; silence is a volume of 0, so a skid needs no restart.
  for (auto* source : {engine_.Get(), engineOff_.Get(), skid_.Get(), wind_.Get()})
    if (source) source->Play();
}

void CarAudioPlayer::OnDestroy() {
  if (auto* audio = audio_.Get()) audio->SetOutput(nullptr, nullptr);
}

void CarAudioPlayer::SetEngineSound(float pitch, float volume) {
  for (auto* source : {engine_.Get(), engineOff_.Get()})
    if (source) source->SetPitch(pitch);
  engineLevel_ = volume;
  MixEngine();
}

void CarAudioPlayer::SetEngineLoad(float load) {
  load_ = std::clamp(load, 0.0f, 1.0f);
  MixEngine();
}

void CarAudioPlayer::MixEngine() {
  if (auto* source = engine_.Get()) source->SetVolume(engineLevel_ * engineVolume * (0.3f + 0.7f * load_));
  if (auto* source = engineOff_.Get()) source->SetVolume(engineLevel_ * engineOffLoadVolume * (1.0f - load_));
}

void CarAudioPlayer::SetWindSound(float volume, float pitch) {
  if (auto* source = wind_.Get()) {
    source->SetPitch(pitch);
    source->SetVolume(volume * windVolume);
  }
}

void CarAudioPlayer::SetSkidSound(float volume, float pitch) {
  if (auto* source = skid_.Get()) {
    source->SetPitch(pitch);
    source->SetVolume(volume * skidVolume);
  }
}

}  // namespace tarmac
