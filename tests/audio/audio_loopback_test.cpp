// The mixer heard through a loopback device: what a player would hear, rendered
// faster than real time.
#include <gtest/gtest.h>

#include "audio/audio_test_util.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_voice.h"

using namespace engine;
using audio_test::Channel;
using audio_test::Peak;
using audio_test::Rms;

namespace {

constexpr float SILENCE = 1e-4f;
constexpr float AUDIBLE = 0.01f;

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = std::make_unique<AudioSystem>(AudioBackend::Loopback);
    if (!system_->device().isLoopback()) GTEST_SKIP() << "OpenAL Soft loopback rendering is not available here";
  }
  // Renders `seconds` and lets the system see the time pass, as the frame loop would.
  std::vector<float> Listen(float seconds) {
    int frames = static_cast<int>(seconds * static_cast<float>(system_->device().sampleRate()));
    std::vector<float> out = system_->Render(frames);
    system_->Update(seconds);
    return out;
  }
  std::unique_ptr<AudioVoice> LoopingEngine() {
    auto v = std::make_unique<AudioVoice>(*system_);
    v->SetClip(AudioSynth::EngineTone());
    v->SetLoop(true);
    return v;
  }
  std::unique_ptr<AudioSystem> system_;
};

TEST_F(LoopbackTest, ListenerPauseSilencesEverythingAndResumeContinuesWhereItStopped) {
  auto engineSound = LoopingEngine();
  auto music = std::make_unique<AudioVoice>(*system_);
  music->SetClip(AudioSynth::MusicLoop());
  engineSound->Play();
  music->Play();
  EXPECT_GT(Rms(Listen(0.2f)), AUDIBLE);

  system_->SetListenerPaused(true);
  float heldAt = music->time();
  std::vector<float> paused = Listen(0.3f);
  EXPECT_LT(Peak(paused), SILENCE);
  EXPECT_TRUE(music->isPlaying()) << "held voices still count as playing";
  EXPECT_FLOAT_EQ(music->time(), heldAt) << "the music must not run on while paused";

  system_->SetListenerPaused(false);
  EXPECT_GT(Rms(Listen(0.2f)), AUDIBLE);
  EXPECT_GT(music->time(), heldAt + 0.1f);
}

TEST_F(LoopbackTest, SoundsStartedDuringThePauseWaitAndPlayFromTheirStart) {
  system_->SetListenerPaused(true);
  system_->PlayClipAtPoint(AudioSynth::Crash(), {0, 0, 2});
  EXPECT_LT(Peak(Listen(0.5f)), SILENCE);
  EXPECT_EQ(system_->oneShotCount(), 1) << "a held one-shot must not be thrown away";

  system_->SetListenerPaused(false);
  std::vector<float> heard = Listen(0.3f);
  // Its loud attack comes first: it starts from the beginning, not half-way through.
  EXPECT_GT(Peak(heard), 0.05f);
  Listen(1.0f);
  EXPECT_EQ(system_->oneShotCount(), 0) << "a finished one-shot is removed";
}

TEST_F(LoopbackTest, PausedByTheGameStaysPausedWhenTheListenerPauseLifts) {
  auto own = LoopingEngine();
  auto other = LoopingEngine();
  own->Play();
  other->Play();
  Listen(0.1f);
  own->Pause();
  system_->SetListenerPaused(true);
  system_->SetListenerPaused(false);
  other->Stop();
  EXPECT_LT(Peak(Listen(0.2f)), SILENCE);
  EXPECT_TRUE(own->isPaused());
  own->UnPause();
  EXPECT_GT(Rms(Listen(0.2f)), AUDIBLE);
}

TEST_F(LoopbackTest, VoiceMarkedToIgnoreThePauseKeepsPlaying) {
  auto click = LoopingEngine();
  click->SetIgnoreListenerPause(true);
  click->Play();
  system_->SetListenerPaused(true);
  EXPECT_GT(Rms(Listen(0.2f)), AUDIBLE);
  click->SetIgnoreListenerPause(false);
  EXPECT_LT(Peak(Listen(0.2f)), SILENCE);
}

TEST_F(LoopbackTest, ListenerVolumeScalesTheWholeMix) {
  auto v = LoopingEngine();
  v->Play();
  float full = Rms(Listen(0.3f));
  system_->SetListenerVolume(0.25f);
  Listen(0.05f);  // let the gain change settle
  float quarter = Rms(Listen(0.3f));
  EXPECT_NEAR(quarter / full, 0.25f, 0.03f);
  system_->SetListenerVolume(0.0f);
  Listen(0.05f);
  EXPECT_LT(Peak(Listen(0.2f)), SILENCE);
}

TEST_F(LoopbackTest, LoopingSoundPlaysThroughItsSeamAndOneShotEnds) {
  auto loop = LoopingEngine();  // 0.5 s clip
  loop->Play();
  std::vector<float> left = Channel(Listen(1.6f), 0);
  // Every 50 ms window across three wraps is as loud as the rest: no gap at the seam.
  size_t window = left.size() / 32;
  float first = Rms(left, 0, window);
  for (size_t w = 1; w < 32; ++w) EXPECT_NEAR(Rms(left, w * window, (w + 1) * window) / first, 1.0f, 0.25f) << w;
  EXPECT_TRUE(loop->isPlaying());

  AudioVoice once(*system_);
  once.SetClip(AudioSynth::Crash());
  once.Play();
  loop->Stop();
  Listen(0.5f);
  EXPECT_TRUE(once.isPlaying());
  Listen(0.6f);
  EXPECT_FALSE(once.isPlaying());
}

TEST_F(LoopbackTest, PitchShiftsTheEngineTone) {
  auto v = LoopingEngine();
  v->SetPitch(2.0f);
  v->Play();
  Listen(0.05f);
  std::vector<float> left = Channel(Listen(1.0f), 0);
  float rate = static_cast<float>(system_->device().sampleRate());
  // At pitch 1 the third harmonic (300 Hz) is half as strong as the second (200 Hz);
  // at pitch 2 the harmonics sit on 200, 400, 600 Hz and nothing is left at 300 Hz.
  EXPECT_GT(audio_test::ToneLevel(left, 200.0f, rate), 10.0f * audio_test::ToneLevel(left, 300.0f, rate));
  EXPECT_GT(audio_test::ToneLevel(left, 400.0f, rate), 10.0f * audio_test::ToneLevel(left, 300.0f, rate));
}

TEST_F(LoopbackTest, SoundToTheRightIsLouderOnTheRight) {
  system_->SetListenerPlacement({0, 0, 0}, Quat(1, 0, 0, 0));  // facing +Z
  struct Case {
    Vec3 position;
    bool rightLouder;
  } cases[] = {{{4, 0, 0}, true}, {{-4, 0, 0}, false}};
  for (const Case& c : cases) {
    auto v = LoopingEngine();
    v->SetSpatial(true);
    v->SetPosition(c.position);
    v->Play();
    std::vector<float> mix = Listen(0.3f);
    float l = Rms(Channel(mix, 0)), r = Rms(Channel(mix, 1));
    EXPECT_EQ(r > 1.5f * l, c.rightLouder) << "x=" << c.position.x << " left " << l << " right " << r;
    EXPECT_EQ(l > 1.5f * r, !c.rightLouder) << "x=" << c.position.x;
  }
  // Turning the listener round swaps the sides.
  system_->SetListenerPlacement({0, 0, 0}, AngleAxis(180, {0, 1, 0}));
  auto v = LoopingEngine();
  v->SetSpatial(true);
  v->SetPosition({4, 0, 0});
  v->Play();
  std::vector<float> mix = Listen(0.3f);
  EXPECT_GT(Rms(Channel(mix, 0)), 1.5f * Rms(Channel(mix, 1)));
}

TEST_F(LoopbackTest, ReverbLeavesATailOnlyWhileSwitchedOn) {
  if (!system_->device().hasEffects()) GTEST_SKIP() << "no effects extension on this device";
  AudioVoice crash(*system_);
  crash.SetClip(AudioSynth::Crash());
  crash.SetReverbSend(true);

  auto tailAfterCrash = [&] {
    crash.Play();
    Listen(1.0f);  // the 0.9 s crash itself
    return Rms(Listen(0.4f));
  };
  float dry = tailAfterCrash();
  system_->AddReverbUser();
  float wet = tailAfterCrash();
  system_->RemoveReverbUser();
  Listen(4.0f);  // the tail dies away
  float dryAgain = tailAfterCrash();

  EXPECT_LT(dry, SILENCE);
  EXPECT_GT(wet, 0.002f);
  EXPECT_LT(dryAgain, SILENCE);

  // A voice that does not send to the reverb stays dry while it is on.
  system_->AddReverbUser();
  crash.SetReverbSend(false);
  EXPECT_LT(tailAfterCrash(), SILENCE);
}

// The game's device waits for its first sound. What was set meanwhile (the listener's
// volume and place, a reverb switched on) holds from the first sample it mixes.
TEST(LoopbackLateOpen, DeviceOpensWithTheFirstSoundAndKeepsWhatWasSetBefore) {
  AudioSystem system(AudioBackend::Loopback, nullptr, DeviceOpening::OnFirstSound);
  EXPECT_FALSE(system.hasDevice()) << "nothing has played yet";
  system.SetListenerVolume(0.5f);
  system.SetListenerPlacement({0, 0, 0}, AngleAxis(180, {0, 1, 0}));  // facing -Z
  system.AddReverbUser();
  AudioVoice quiet(system);
  quiet.SetClip(AudioSynth::EngineTone());
  EXPECT_FALSE(system.hasDevice()) << "a voice that has not played needs no device";

  AudioVoice v(system);
  v.SetClip(AudioSynth::EngineTone());
  v.SetLoop(true);
  v.SetSpatial(true);
  v.SetPosition({4, 0, 0});
  v.Play();
  if (!system.device().isLoopback()) GTEST_SKIP() << "OpenAL Soft loopback rendering is not available here";
  ASSERT_TRUE(system.hasDevice());
  const int frames = system.device().sampleRate() / 4;
  std::vector<float> mix = system.Render(frames);
  EXPECT_GT(Rms(Channel(mix, 0)), 1.5f * Rms(Channel(mix, 1))) << "turned round, +X is on the left";
  const float half = Rms(mix);
  system.SetListenerVolume(1.0f);
  system.Render(frames / 5);  // let the gain change settle
  EXPECT_NEAR(half / Rms(system.Render(frames)), 0.5f, 0.05f) << "the volume set before the open applies";
  EXPECT_TRUE(!system.device().hasEffects() || system.reverbSlot() != 0) << "the reverb is made with the device";
}

}  // namespace
