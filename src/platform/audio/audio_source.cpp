/*
 * Keeps a sound's settings in the component and mirrors them to one AudioVoice that does the
 * playing. Setters store the value first and pass it on only if the voice exists; a voice made
 * later receives them all through ApplySettings. One-shots go through separate voices owned by the
 * AudioSystem, so they neither interrupt this voice nor stop with it.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/engine.h"

namespace engine {

namespace {
constexpr float SPATIAL_THRESHOLD = 0.5f;
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

// Makes the voice on first need and brings it up to date with settings stored before it existed.
// Callers that only stop or query test voice_ instead, so they do not create one for nothing.
AudioVoice& AudioSource::Voice() {
  if (!voice_) {
    voice_ = std::make_unique<AudioVoice>(AudioSystem::Of(engine()));
    voice_->Follow(&transform());
    ApplySettings();
  }
  return *voice_;
}

void AudioSource::ApplySettings() {
  if (!voice_) return;
  if (voice_->clip() != clip_) voice_->SetClip(clip_);
  voice_->SetVolume(volume_);
  voice_->SetPitch(pitch_);
  voice_->SetLoop(loop_);
  voice_->SetSpatial(spatialBlend_ >= SPATIAL_THRESHOLD);
  voice_->SetDistances(minDistance_, maxDistance_);
  voice_->SetReverbSend(useReverb_);
  voice_->SetIgnoreListenerPause(ignoreListenerPause_);
  voice_->SyncPosition();
}

void AudioSource::Awake() { Voice(); }

void AudioSource::OnEnable() {
  // The clip must be set before enabling: SetClip alone does not start playback.
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  if (voice_) voice_->Stop();
}

// Later setter calls find no voice and only store their values.
void AudioSource::OnDestroy() { voice_.reset(); }

void AudioSource::SetClip(AudioClipPtr clip) {
  clip_ = std::move(clip);
  if (voice_) voice_->SetClip(clip_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) voice_->SetVolume(volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.0f, AudioVoice::MAX_PITCH);
  if (voice_) voice_->SetPitch(pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) voice_->SetLoop(loop_);
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
  if (!voice_) return;
  voice_->SetSpatial(spatialBlend_ >= SPATIAL_THRESHOLD);
  // Places the voice at once rather than at the next AudioSystem::Update.
  voice_->SyncPosition();
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  // The maximum is held against the already corrected minimum, so the range cannot be inverted:
  // (10, 4) becomes 10 and 10, and (0, 0) becomes 0.01 and 0.01.
  minDistance_ = std::max(0.01f, minDistance);
  maxDistance_ = std::max(minDistance_, maxDistance);
  if (voice_) voice_->SetDistances(minDistance_, maxDistance_);
}

void AudioSource::SetUseReverb(bool use) {
  useReverb_ = use;
  if (voice_) voice_->SetReverbSend(use);
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
  ignoreListenerPause_ = ignore;
  if (voice_) voice_->SetIgnoreListenerPause(ignore);
}

void AudioSource::Play() {
  if (!gameObject()) return;
  // The object may have moved since the last update, so the position is refreshed before the first
  // sample sounds.
  Voice().SyncPosition();
  Voice().Play();
}

void AudioSource::Stop() {
  if (voice_) voice_->Stop();
}

void AudioSource::Pause() {
  if (voice_) voice_->Pause();
}

void AudioSource::UnPause() {
  if (voice_) voice_->UnPause();
}

bool AudioSource::isPlaying() const { return voice_ && voice_->isPlaying(); }

float AudioSource::time() const { return voice_ ? voice_->time() : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (gameObject()) Voice().SetTime(seconds);
}

// Copies the settings and position as they are now; later changes to this source, or disabling it,
// do not reach the one-shot.
void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !gameObject()) return;
  AudioVoice& v = AudioSystem::Of(engine()).AddOneShot(std::move(clip));
  // The scale can only lower the source's volume: 0.5 with scale 0.5 gives 0.25, and scale 2 still
  // gives 0.5.
  v.SetVolume(volume_ * std::clamp(volumeScale, 0.0f, 1.0f));
  v.SetPitch(pitch_);
  v.SetSpatial(spatialBlend_ >= SPATIAL_THRESHOLD);
  v.SetPosition(transform().position());
  v.SetDistances(minDistance_, maxDistance_);
  v.SetReverbSend(useReverb_);
  v.SetIgnoreListenerPause(ignoreListenerPause_);
  v.Play();
}

void AudioSource::PlayClipAtPoint(AudioClipPtr clip, Vec3 position, float volume) {
  // With no current engine the request is dropped silently.
  if (Engine* e = Engine::CurrentOrNull()) PlayClipAtPoint(*e, std::move(clip), position, volume);
}

void AudioSource::PlayClipAtPoint(Engine& engine, AudioClipPtr clip, Vec3 position, float volume) {
  AudioSystem::Of(engine).PlayClipAtPoint(std::move(clip), position, volume);
}

}  // namespace engine
