#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/reverb_effect.h"
#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace engine {

class AudioListener;
class AudioVoice;
class Engine;
class Time;

// The engine's sound: the device, the listener, the tunnel reverb and every voice.
// Runs after LateUpdate each frame: voices follow their objects, finished one-shots
// are removed, and without a device the silent voices advance their clocks.
// Sound runs in real time: it is not slowed or stopped by the game's time scale
// (the pause menu stops sound with the listener pause instead).
//
// The device can open late: OpenAL makes its mixer (256 voices, some 8 MiB) and starts
// its mixing thread as soon as a context exists, and a menu that plays nothing needs
// neither. With `DeviceOpening::OnFirstSound` the device opens when the game says sound
// is coming (EnsureDevice) or, at the latest, when a voice first plays.
enum class DeviceOpening { AtOnce, OnFirstSound };

class AudioSystem : public EngineSystem {
 public:
  // Runs late among the systems: after the scene has moved for the frame.
  static constexpr int ORDER = 100;

  // `clock` gives the real frame time for voices that play without a device; when it
  // is null the caller drives Update itself (tests).
  explicit AudioSystem(AudioBackend backend = AudioBackend::Default, const Time* clock = nullptr,
                       DeviceOpening opening = DeviceOpening::AtOnce);
  // The engine's audio system; an engine that has none gets a silent one, so sound
  // calls work in every set-up (headless runs, tests of game code).
  static AudioSystem& Of(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  int order() const override { return ORDER; }
  void OnLateFrame() override;
  void OnLowMemory() override { ReleaseUnusedClips(); }
  void Update(float realDeltaSeconds);

  AudioDevice& device() { return device_; }
  const AudioDevice& device() const { return device_; }
  bool hasDevice() const { return device_.isOpen(); }
  // Opens a device that waits for its first sound (once: a failed open is not tried
  // again); false when there is no device to be had (none asked for, or no sound card).
  // Opening takes milliseconds (5–6 on the desktop here): a game opens it where a frame
  // may be long.
  bool EnsureDevice();
  // Loopback devices only: mixes the next frames (stereo, interleaved).
  std::vector<float> Render(int frames);

  // The listener pause holds every sound where it is (and new ones at their start)
  // until it is lifted; voices marked to ignore it keep playing.
  void SetListenerPaused(bool paused);
  bool listenerPaused() const { return listenerPaused_; }
  // Master volume, 0..1, on top of every voice's own volume.
  void SetListenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }
  // Where the ears are: the enabled AudioListener (the last one enabled, if several)
  // places them after every LateUpdate.
  void SetListenerPlacement(Vec3 position, Quat rotation);
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);
  AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
  Vec3 listenerPosition() const { return listenerPosition_; }

  // The tunnel reverb is on while at least one reverb filter is switched on.
  void AddReverbUser();
  void RemoveReverbUser();
  bool reverbActive() const { return reverbUsers_ > 0; }
  unsigned reverbSlot() const { return reverb_.slot(); }

  // Plays a clip once as a 3D sound at a point; the voice is removed when it ends.
  void PlayClipAtPoint(AudioClipPtr clip, Vec3 position, float volume = 1.0f);
  // A voice owned by the system for one play of `clip`: set it up and Play() it; it is
  // removed once it is neither playing nor paused (an unplayed one at the next update).
  AudioVoice& AddOneShot(AudioClipPtr clip);
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  // A clip by name, loaded once and kept: "synth:EngineTone", "synth:TyreSkid",
  // "synth:Crash", "synth:MusicLoop", or a .wav/.ogg path relative to `assetDir`
  // (or absolute). Null, with an error in the log, when there is no such clip.
  AudioClipPtr GetClip(const std::string& name, const std::string& assetDir);
  // Drops the kept clips that no voice or component holds (the phone is low on memory);
  // a later GetClip loads them again. Returns how many were dropped.
  int ReleaseUnusedClips();
  int keptClipCount() const { return static_cast<int>(clips_.size()); }

  // Every live voice (the AudioVoice constructor and destructor call these).
  void Register(AudioVoice* voice);
  void Unregister(AudioVoice* voice);
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  // Opens the device and gives it the reverb and the listener's gain and place.
  void OpenDevice();

  AudioDevice device_;
  AudioBackend backend_;
  bool waitingForSound_ = false;  // the device is still to be opened
  ReverbEffect reverb_;
  const Time* clock_;
  std::vector<AudioVoice*> voices_;
  std::vector<AudioListener*> listeners_;
  std::unordered_map<std::string, AudioClipPtr> clips_;
  std::vector<std::unique_ptr<AudioVoice>> oneShots_;
  bool listenerPaused_ = false;
  float listenerVolume_ = 1;
  Vec3 listenerPosition_{0, 0, 0};
  Quat listenerRotation_{1, 0, 0, 0};
  int reverbUsers_ = 0;
};

}  // namespace engine
