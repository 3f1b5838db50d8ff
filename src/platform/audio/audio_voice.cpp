/*
 * Plays one clip through an OpenAL source that is made on demand by Play, with a software clock
 * standing in while there is no source. Most setters store their value first and push it on only
 * if a source exists; EnsureSource later replays the stored settings through ApplyAll. state_
 * holds what the caller asked for and held_ whether the listener pause is holding it back, while
 * the AL state is read to notice a sound that has run out. Advance has to be called regularly, or
 * the silent clock stands still and finished sounds are not marked Stopped.
 */
#include "platform/audio/audio_voice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/transform.h"

namespace engine {

AudioVoice::AudioVoice(AudioSystem& system) : system_(&system) { system_->Register(this); }

AudioVoice::~AudioVoice() {
  ReleaseSource();
  // After Detach there is no system left to unregister from.
  if (system_) system_->Unregister(this);
}

void AudioVoice::Detach() {
  // The source goes before the pointer: ApplyAll and ApplyReverb use system_ unchecked whenever
  // source_ is set.
  ReleaseSource();
  system_ = nullptr;
}

bool AudioVoice::EnsureSource() {
  if (source_) return true;
  if (!system_ || !system_->EnsureDevice()) return false;
  // Clears errors left by earlier calls, so the check below sees only the result of alGenSources.
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  // Out of sources (the mixer has a fixed number): this voice carries on silently.
  if (alGetError() != AL_NO_ERROR || id == 0) return false;
  source_ = id;
  ApplyAll();
  return true;
}

void AudioVoice::ApplyAll() {
  if (!source_) return;
  ALuint buffer = clip_ ? system_->device().BufferFor(*clip_) : 0;
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source_, AL_GAIN, volume_);
  alSourcef(source_, AL_PITCH, pitch_);
  alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  alSourcef(source_, AL_REFERENCE_DISTANCE, minDistance_);
  alSourcef(source_, AL_MAX_DISTANCE, maxDistance_);
  ApplyPlacement();
  ApplyReverb();
}

void AudioVoice::ApplyPlacement() {
  if (!source_) return;
  // OpenAL positions only mono sounds. Without a clip the spatial flag alone decides, and SetClip
  // evaluates this again.
  bool in3d = spatial_ && (!clip_ || clip_->channels() == 1);
  // A 2D voice sits at the origin relative to the listener, so listener movement neither pans nor
  // fades it. A 3D voice at world (3, 1, 10) is sent as (3, 1, -10).
  alSourcei(source_, AL_SOURCE_RELATIVE, in3d ? AL_FALSE : AL_TRUE);
  // OpenAL is right-handed (-Z forward); the world is left-handed (+Z forward).
  if (in3d)
    alSource3f(source_, AL_POSITION, position_.x, position_.y, -position_.z);
  else
    alSource3f(source_, AL_POSITION, 0, 0, 0);
}

void AudioVoice::ApplyReverb() {
  if (!source_ || !system_->device().hasEffects()) return;
  // Slot 0 turns into AL_EFFECTSLOT_NULL, which disconnects the send.
  ALuint slot = reverbSend_ ? system_->reverbSlot() : 0;
  alSource3i(source_, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot ? slot : AL_EFFECTSLOT_NULL), 0,
             AL_FILTER_NULL);
}

int AudioVoice::AlState() const {
  if (!source_) return 0;
  ALint st = AL_INITIAL;
  alGetSourcei(source_, AL_SOURCE_STATE, &st);
  return st;
}

void AudioVoice::SetClip(AudioClipPtr clip) {
  // OpenAL rejects a new buffer on a playing or paused source, so the voice stops before the
  // switch.
  Stop();
  clip_ = std::move(clip);
  if (source_) {
    ALuint buffer = clip_ ? system_->device().BufferFor(*clip_) : 0;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    ApplyPlacement();  // a stereo clip forces 2D
  }
}

void AudioVoice::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (source_) alSourcef(source_, AL_GAIN, volume_);
}

void AudioVoice::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.0f, MAX_PITCH);
  if (source_) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioVoice::SetLoop(bool loop) {
  loop_ = loop;
  if (source_) alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioVoice::SetSpatial(bool spatial) {
  spatial_ = spatial;
  ApplyPlacement();
}

void AudioVoice::SetPosition(Vec3 worldPosition) {
  if (worldPosition == position_) return;
  position_ = worldPosition;
  // A 2D voice only remembers the position; SetSpatial(true) applies it later.
  if (spatial_) ApplyPlacement();
}

void AudioVoice::SetDistances(float minDistance, float maxDistance) {
  // Keeps 0 < minDistance_ <= maxDistance_: SetDistances(0, 0) stores 0.01 for both.
  minDistance_ = std::max(0.01f, minDistance);
  maxDistance_ = std::max(minDistance_, maxDistance);
  if (!source_) return;
  alSourcef(source_, AL_REFERENCE_DISTANCE, minDistance_);
  alSourcef(source_, AL_MAX_DISTANCE, maxDistance_);
}

void AudioVoice::SetReverbSend(bool send) {
  reverbSend_ = send;
  ApplyReverb();
}

void AudioVoice::SetIgnoreListenerPause(bool ignore) {
  if (ignore == ignoreListenerPause_) return;
  // Must be stored before the calls below, since OnListenerPause(true) returns early while the
  // flag is set.
  ignoreListenerPause_ = ignore;
  // Re-evaluate against the pause as it stands now.
  if (ignore) {
    OnListenerPause(false);
  } else if (system_ && system_->listenerPaused()) {
    OnListenerPause(true);
  }
}

bool AudioVoice::Held() const { return system_ && system_->listenerPaused() && !ignoreListenerPause_; }

void AudioVoice::SyncPosition() {
  if (follow_) SetPosition(follow_->position());
}

void AudioVoice::Play() {
  if (!clip_) return;
  state_ = State::Playing;
  silentTime_ = 0;
  held_ = Held();
  if (!EnsureSource()) return;
  // Without the rewind, a paused source would resume where it was instead of starting over.
  alSourceRewind(source_);
  // A held voice stays at its start (initial state) until the listener pause lifts.
  if (!held_) alSourcePlay(source_);
}

void AudioVoice::Stop() {
  state_ = State::Stopped;
  held_ = false;
  silentTime_ = 0;
  if (source_) alSourceStop(source_);
}

void AudioVoice::Pause() {
  if (state_ != State::Playing) return;
  // The sound may have ended since the last Advance; marked Paused, it would be replayed from its
  // start by UnPause.
  if (source_ && !held_ && AlState() == AL_STOPPED) {
    state_ = State::Stopped;  // it had already run to its end
    return;
  }
  state_ = State::Paused;
  // A held source is already silent. Clearing held_ afterwards keeps the end of the listener pause
  // from starting a voice that is now Paused.
  if (source_ && !held_) alSourcePause(source_);
  held_ = false;
}

void AudioVoice::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Unpaused during the listener pause, the voice becomes held and OnListenerPause(false) starts
  // it.
  held_ = Held();
  if (source_ && !held_) alSourcePlay(source_);
}

bool AudioVoice::isPlaying() const {
  if (state_ != State::Playing) return false;
  if (held_ || !source_) return true;
  return AlState() == AL_PLAYING;
}

float AudioVoice::time() const {
  if (!source_) return silentTime_;
  if (state_ == State::Stopped) return 0;
  ALfloat t = 0;
  alGetSourcef(source_, AL_SEC_OFFSET, &t);
  return t;
}

void AudioVoice::SetTime(float seconds) {
  float len = clip_ ? clip_->length() : 0.0f;
  // Stays just short of the end, because OpenAL rejects an offset outside the clip: SetTime(5) on
  // a 2 s clip gives 1.9999. The inner max keeps the upper bound from going below 0 when the
  // length is 0.
  silentTime_ = std::clamp(seconds, 0.0f, std::max(0.0f, len - 1e-4f));
  if (source_) alSourcef(source_, AL_SEC_OFFSET, silentTime_);
}

void AudioVoice::Advance(float realDeltaSeconds) {
  if (state_ != State::Playing || held_) return;
  if (source_) {
    // The source keeps its own time, so only its end has to be picked up here.
    if (AlState() == AL_STOPPED) state_ = State::Stopped;
    return;
  }
  float len = clip_ ? clip_->length() : 0.0f;
  // The clock counts clip seconds: 0.5 s at pitch 2 adds 1.
  silentTime_ += realDeltaSeconds * pitch_;
  if (silentTime_ < len) return;
  // The remainder copes with steps longer than the clip: 7.5 in a 2 s loop continues at 1.5. A
  // length of 0 stops even a looping voice, as fmod by 0 gives NaN.
  if (loop_ && len > 0) {
    silentTime_ = std::fmod(silentTime_, len);
  } else {
    state_ = State::Stopped;
    silentTime_ = 0;
  }
}

void AudioVoice::OnListenerPause(bool paused) {
  // Only the start of a pause is ignored; the release must get through so that
  // SetIgnoreListenerPause(true) can free a voice already held.
  if (ignoreListenerPause_ && paused) return;
  if (paused) {
    if (state_ != State::Playing || held_) return;
    if (source_) {
      // Holding a finished sound would make it play again from its start when the pause lifts.
      if (AlState() == AL_STOPPED) {
        state_ = State::Stopped;
        return;
      }
      alSourcePause(source_);
    }
    held_ = true;
    return;
  }
  if (!held_) return;
  held_ = false;
  if (source_) alSourcePlay(source_);  // resumes a paused source, starts an initial one
}

void AudioVoice::ReleaseSource() {
  if (!source_) return;
  // Read while the source still exists, so the silent clock carries on from the same point.
  if (state_ != State::Stopped) silentTime_ = time();
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  source_ = 0;
}

}  // namespace engine
