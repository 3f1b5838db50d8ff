#pragma once
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace engine {

class AudioSystem;
class AudioVoice;
class Engine;

// A sound on a game object. With spatialBlend 1 (3D) it sounds from the object's world
// position, followed every frame; with 0 (2D: music, interface) it plays as it is.
// The blend is an on/off choice: values from 0.5 up count as 3D.
//
// playOnAwake starts the clip whenever the component becomes enabled; disabling the
// component (or its object) stops it. Every setter takes effect at once. Without a sound
// device it plays silently and still reports its state (see AudioVoice).
//
// Scene-file fields: "clip" ("synth:EngineTone", "synth:TyreSkid", "synth:Crash",
// "synth:MusicLoop" or a sound file under assets/), "volume", "pitch", "loop",
// "playOnAwake", "spatialBlend", "minDistance", "maxDistance", "useReverb",
// "ignoreListenerPause".
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& clip() const { return clip_; }
  void SetVolume(float volume);
  float volume() const { return volume_; }
  void SetPitch(float pitch);
  float pitch() const { return pitch_; }
  void SetLoop(bool loop);
  bool loop() const { return loop_; }
  void SetSpatialBlend(float blend);
  float spatialBlend() const { return spatialBlend_; }
  void SetDistances(float minDistance, float maxDistance);
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  // Opts this source into the tunnel reverb while a reverb filter is switched on.
  void SetUseReverb(bool use);
  bool useReverb() const { return useReverb_; }
  void SetIgnoreListenerPause(bool ignore);
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  bool playOnAwake = true;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Playback position in seconds.
  float time() const;
  void SetTime(float seconds);
  // Plays another clip once from here, over whatever this source plays.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

  // One-shot 3D sound at a point of the world, left to finish by itself.
  static void PlayClipAtPoint(AudioClipPtr clip, Vec3 position, float volume = 1.0f);
  static void PlayClipAtPoint(Engine& engine, AudioClipPtr clip, Vec3 position, float volume = 1.0f);

 private:
  AudioVoice& Voice();
  void ApplySettings();

  std::unique_ptr<AudioVoice> voice_;
  AudioClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  bool useReverb_ = false;
  bool ignoreListenerPause_ = false;
};

}  // namespace engine
