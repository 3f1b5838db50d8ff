/*
 * Owns the device, the reverb, the one-shot voices and the kept clips, and holds plain pointers to
 * voices and listeners that others may own. Each late frame places the listener, moves and
 * advances the voices, then drops finished one-shots. Listener volume and placement are stored
 * even without a device, and OpenDevice applies them once one opens.
 */
#include "platform/audio/audio_system.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

AudioSystem::AudioSystem(AudioBackend backend, const Time* clock, DeviceOpening opening)
    : backend_(backend), clock_(clock) {
  // Leaves waitingForSound_ false, so EnsureDevice never tries to open anything for this backend.
  if (backend == AudioBackend::None) return;
  if (opening == DeviceOpening::OnFirstSound)
    waitingForSound_ = true;
  else
    OpenDevice();
}

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<AudioSystem>()) return *s;
  // The silent system gets the engine's clock, so its voices still advance in time.
  return *engine.AddSystem(std::make_unique<AudioSystem>(AudioBackend::None, &engine.time()));
}

AudioSystem::~AudioSystem() {
  // One-shots go first, while the list they unregister from still exists; the loop below then
  // meets only voices owned elsewhere.
  oneShots_.clear();
  // Voices owned by components may outlive the system in odd teardown orders: they
  // lose their sources here and must not reach back.
  for (AudioVoice* v : voices_) v->Detach();
  voices_.clear();
  // The effect's OpenAL objects belong to the device's context, so they are released before it
  // closes.
  reverb_.Destroy();
  device_.Close();
}

bool AudioSystem::EnsureDevice() {
  if (waitingForSound_) {
    waitingForSound_ = false;
    OpenDevice();
  }
  return device_.isOpen();
}

void AudioSystem::OpenDevice() {
  if (!device_.Open(backend_)) return;
  if (device_.hasEffects()) reverb_.Create();  // with the on/off its users asked for meanwhile
  alListenerf(AL_GAIN, listenerVolume_);
  // Passing the stored values back in sends them to OpenAL, now that hasDevice() is true.
  SetListenerPlacement(listenerPosition_, listenerRotation_);
}

std::vector<float> AudioSystem::Render(int frames) {
  // A test listening through a loopback device hears from the first frame on.
  if (backend_ == AudioBackend::Loopback) EnsureDevice();
  return device_.Render(frames);
}

// With no clock the step is 0: voices still follow their objects, but no time passes for them.
void AudioSystem::OnLateFrame() { Update(clock_ ? clock_->unscaledDeltaTime() : 0.0f); }

void AudioSystem::Update(float realDeltaSeconds) {
  if (AudioListener* l = activeListener()) SetListenerPlacement(l->transform().position(), l->transform().rotation());
  for (AudioVoice* v : voices_) {
    v->SyncPosition();
    v->Advance(realDeltaSeconds);
  }
  // Done after the loop because destroying a voice unregisters it from voices_, which must not
  // change while being walked. Paused one-shots are kept so they can resume.
  std::erase_if(oneShots_, [](const std::unique_ptr<AudioVoice>& v) { return !v->isPlaying() && !v->isPaused(); });
}

void AudioSystem::SetListenerPaused(bool paused) {
  // Voices hear only of real changes, so pausing twice notifies them once.
  if (paused == listenerPaused_) return;
  listenerPaused_ = paused;
  for (AudioVoice* v : voices_) v->OnListenerPause(paused);
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (hasDevice()) alListenerf(AL_GAIN, listenerVolume_);
}

void AudioSystem::SetListenerPlacement(Vec3 position, Quat rotation) {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
  if (!hasDevice()) return;
  // Into OpenAL's right-handed space: Z is mirrored.
  Vec3 at = rotation * Vec3(0, 0, 1);
  Vec3 up = rotation * Vec3(0, 1, 0);
  // OpenAL expects the facing vector first, then up. With no rotation, facing (0, 0, 1) becomes
  // (0, 0, -1), and up stays (0, 1, 0).
  float orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::AddReverbUser() {
  // Only the steps from 0 to 1 and from 1 to 0 switch the effect: with two filters on, turning one
  // off leaves the reverb running.
  if (++reverbUsers_ == 1) reverb_.SetActive(true);
}

void AudioSystem::RemoveReverbUser() {
  // A surplus removal is ignored, so the count cannot go negative.
  if (reverbUsers_ == 0) return;
  if (--reverbUsers_ == 0) reverb_.SetActive(false);
}

void AudioSystem::PlayClipAtPoint(AudioClipPtr clip, Vec3 position, float volume) {
  if (!clip) return;
  AudioVoice& voice = AddOneShot(std::move(clip));
  voice.SetSpatial(true);
  voice.SetPosition(position);
  voice.SetVolume(volume);
  voice.Play();
}

// The reference survives growth of the list, since the list holds pointers. It ends when Update
// removes the voice, so callers should not keep it.
AudioVoice& AudioSystem::AddOneShot(AudioClipPtr clip) {
  oneShots_.push_back(std::make_unique<AudioVoice>(*this));
  oneShots_.back()->SetClip(std::move(clip));
  return *oneShots_.back();
}

void AudioSystem::AddListener(AudioListener* listener) {
  // Removing first prevents duplicates and moves a listener added again to the back, where it
  // becomes active: adding A to [A, B] gives [B, A].
  RemoveListener(listener);
  listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) { std::erase(listeners_, listener); }

AudioClipPtr AudioSystem::GetClip(const std::string& name, const std::string& assetDir) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  AudioClipPtr clip;
  // Exact names are tested before the bare "synth:" prefix, which catches unknown ones so they are
  // not looked up as files.
  if (name == "synth:EngineTone") clip = AudioSynth::EngineTone();
  else if (name == "synth:EngineOffLoad") clip = AudioSynth::EngineOffLoad();
  else if (name == "synth:Wind") clip = AudioSynth::Wind();
  else if (name == "synth:TyreSkid") clip = AudioSynth::TyreSkid();
  else if (name == "synth:Crash") clip = AudioSynth::Crash();
  else if (name == "synth:MusicLoop") clip = AudioSynth::MusicLoop();
  else if (name.rfind("synth:", 0) == 0) Log::Error("Audio: no synthesised clip named '" + name + "'");
  else if (std::filesystem::path(name).is_absolute()) clip = AudioClipLoader::Load(name);
  else clip = AudioClipLoader::Load((std::filesystem::path(assetDir) / name).string());
  // Failures are not kept: a file added later can still be found.
  if (clip) clips_[name] = clip;
  return clip;
}

int AudioSystem::ReleaseUnusedClips() {
  // A use count of 1 means only this map holds the clip; one still set on a source counts at least
  // 2 and stays.
  return static_cast<int>(std::erase_if(clips_, [](const auto& kept) { return kept.second.use_count() == 1; }));
}

void AudioSystem::Register(AudioVoice* voice) { voices_.push_back(voice); }

void AudioSystem::Unregister(AudioVoice* voice) { std::erase(voices_, voice); }

}  // namespace engine
