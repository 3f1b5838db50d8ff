// Without a sound device every call still works and reports what a player would hear.
#include <gtest/gtest.h>

#include "platform/audio/audio_synth.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

TEST(AudioSilent, NoDeviceVoicesKeepTheirClockAndState) {
  AudioSystem system(AudioBackend::None);
  ASSERT_FALSE(system.hasDevice());
  EXPECT_TRUE(system.Render(100).empty());

  AudioVoice crash(system);  // 0.9 s, not looping
  crash.SetClip(AudioSynth::Crash());
  crash.Play();
  system.Update(0.5f);
  EXPECT_TRUE(crash.isPlaying());
  EXPECT_NEAR(crash.time(), 0.5f, 1e-4f);
  system.Update(0.5f);
  EXPECT_FALSE(crash.isPlaying()) << "a one-shot ends after its length";

  AudioVoice engineSound(system);  // 0.5 s loop, pitched up
  engineSound.SetClip(AudioSynth::EngineTone());
  engineSound.SetLoop(true);
  engineSound.SetPitch(2.0f);
  engineSound.Play();
  system.Update(0.6f);  // 1.2 s of clip at pitch 2
  EXPECT_TRUE(engineSound.isPlaying());
  EXPECT_NEAR(engineSound.time(), 0.2f, 1e-3f);

  engineSound.Pause();
  system.Update(1.0f);
  EXPECT_FALSE(engineSound.isPlaying());
  EXPECT_NEAR(engineSound.time(), 0.2f, 1e-3f);
  engineSound.UnPause();
  EXPECT_TRUE(engineSound.isPlaying());
  engineSound.Stop();
  EXPECT_FALSE(engineSound.isPlaying());
  EXPECT_FLOAT_EQ(engineSound.time(), 0.0f);
}

TEST(AudioSilent, NoDeviceListenerPauseHoldsTheClock) {
  AudioSystem system(AudioBackend::None);
  AudioVoice music(system);
  music.SetClip(AudioSynth::MusicLoop());
  music.Play();
  system.Update(1.0f);
  system.SetListenerPaused(true);
  system.Update(3.0f);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 1.0f, 1e-4f);
  system.SetListenerPaused(false);
  system.Update(1.0f);
  EXPECT_NEAR(music.time(), 2.0f, 1e-4f);

  system.SetListenerPaused(true);
  system.PlayClipAtPoint(AudioSynth::Crash(), {1, 2, 3});
  system.Update(5.0f);
  EXPECT_EQ(system.oneShotCount(), 1) << "waits for the pause to lift";
  system.SetListenerPaused(false);
  system.Update(0.5f);
  EXPECT_EQ(system.oneShotCount(), 1);
  system.Update(0.5f);
  EXPECT_EQ(system.oneShotCount(), 0);
}

TEST(AudioSilent, NoDeviceAcceptsEverySetting) {
  AudioSystem system(AudioBackend::None);
  AudioVoice v(system);
  v.Play();  // no clip yet: nothing to play
  EXPECT_FALSE(v.isPlaying());
  v.SetClip(AudioSynth::TyreSkid());
  v.SetVolume(3.0f);
  v.SetPitch(-1.0f);
  v.SetSpatial(true);
  v.SetPosition({10, 0, 5});
  v.SetDistances(2, 1);
  v.SetReverbSend(true);
  EXPECT_FLOAT_EQ(v.volume(), 1.0f);
  EXPECT_FLOAT_EQ(v.pitch(), 0.0f);
  system.AddReverbUser();
  EXPECT_TRUE(system.reverbActive());
  system.RemoveReverbUser();
  system.RemoveReverbUser();  // an extra switch-off does not go below zero
  EXPECT_FALSE(system.reverbActive());
  system.AddReverbUser();
  EXPECT_TRUE(system.reverbActive());
  system.SetListenerVolume(0.5f);
  system.SetListenerPlacement({1, 1, 1}, Quat(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(system.listenerVolume(), 0.5f);
}

// The default device: on a machine without a sound card the open fails and the game
// carries on silently; with one, sound plays. Either way a voice plays.
TEST(AudioSilent, DefaultDeviceOpensOrFallsBackToSilence) {
  LogCapture log;
  AudioSystem system(AudioBackend::Default);
  if (!system.hasDevice()) {
    EXPECT_TRUE(log.Contains("no sound device"));
  }
  AudioVoice v(system);
  v.SetClip(AudioSynth::EngineTone());
  v.SetLoop(true);
  v.Play();
  system.Update(0.1f);
  EXPECT_TRUE(v.isPlaying());
}

TEST(AudioSilent, VoiceOutlivingTheSystemIsHarmless) {
  auto system = std::make_unique<AudioSystem>(AudioBackend::Loopback);
  AudioVoice v(*system);
  v.SetClip(AudioSynth::Crash());
  v.Play();
  system.reset();
  v.SetVolume(0.5f);
  v.Play();
  v.Stop();
  EXPECT_FALSE(v.isPlaying());
}

}  // namespace
