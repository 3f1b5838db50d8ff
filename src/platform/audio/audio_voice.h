#pragma once
#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

namespace engine {

class AudioSystem;
class Transform;

// One sound being played: an OpenAL source while a device is open, otherwise a silent
// stand-in that keeps the same state and clock (a non-looping sound stops after its
// length, a looping one wraps), so game logic that asks "is it still playing?" sees
// the same answers with or without a sound card.
//
// States: Stopped, Playing, Paused (paused by Pause(); UnPause() continues). The
// listener pause of the AudioSystem holds every Playing voice where it is; a held voice
// still reads isPlaying() and continues when the pause lifts. Play() during the
// listener pause starts the voice held, so it is heard from its start once the pause
// lifts.
class AudioVoice {
 public:
  static constexpr float MAX_PITCH = 8.0f;

  explicit AudioVoice(AudioSystem& system);
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  // Changing the clip stops the voice.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& clip() const { return clip_; }

  void SetVolume(float volume);  // 0..1
  float volume() const { return volume_; }
  void SetPitch(float pitch);  // 0..MAX_PITCH; also speeds the sound up
  float pitch() const { return pitch_; }
  void SetLoop(bool loop);
  bool loop() const { return loop_; }
  // 3D voices are placed at their position and fade with distance; 2D ones (music,
  // interface sounds) play as they are. Stereo clips are always 2D.
  void SetSpatial(bool spatial);
  bool spatial() const { return spatial_; }
  void SetPosition(Vec3 worldPosition);
  Vec3 position() const { return position_; }
  // Full volume up to minDistance metres, then fading; no further fading past maxDistance.
  void SetDistances(float minDistance, float maxDistance);
  // Sends this voice through the reverb while the reverb is switched on.
  void SetReverbSend(bool send);
  bool reverbSend() const { return reverbSend_; }
  // Keeps playing through the listener pause (for sounds of the pause screen itself).
  void SetIgnoreListenerPause(bool ignore);
  bool ignoreListenerPause() const { return ignoreListenerPause_; }

  // The voice follows this transform's world position each frame; null for none.
  // The owner of the voice guarantees that the transform outlives it.
  void Follow(const Transform* transform) { follow_ = transform; }

  void Play();  // from the start
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Playback position in seconds of the clip.
  float time() const;
  void SetTime(float seconds);

  // Driven by the AudioSystem.
  void Advance(float realDeltaSeconds);
  void SyncPosition();
  void OnListenerPause(bool paused);
  void ReleaseSource();
  // The system is going away first: the voice keeps its state but plays silently.
  void Detach();
  void ApplyReverb();
  bool audible() const { return source_ != 0; }

 private:
  enum class State { Stopped, Playing, Paused };
  bool EnsureSource();
  void ApplyAll();
  void ApplyPlacement();
  bool Held() const;
  int AlState() const;

  AudioSystem* system_;  // null once the system has gone
  AudioClipPtr clip_;
  unsigned source_ = 0;
  State state_ = State::Stopped;
  bool held_ = false;  // Playing, but held by the listener pause
  float silentTime_ = 0;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool spatial_ = false;
  bool reverbSend_ = false;
  bool ignoreListenerPause_ = false;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  Vec3 position_{0, 0, 0};
  const Transform* follow_ = nullptr;
};

}  // namespace engine
