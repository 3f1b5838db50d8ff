// Audio components on game objects of a running (test-clock) engine.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/audio_test_util.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_reverb_filter.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/audio_system.h"
#include "platform/core/component_registry.h"
#include "support/test_engine.h"

using namespace engine;
using audio_test::Channel;
using audio_test::Peak;
using audio_test::Rms;

namespace {

// Peak level that counts as silent, 80 dB below full scale; a mixer's output need not be exactly
// zero.
constexpr float SILENCE = 1e-4f;

// Runs an engine whose sound is rendered on request into a buffer, so the tests can measure what a
// player would hear without a sound card.
class AudioComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = t->AddSystem(std::make_unique<AudioSystem>(AudioBackend::Loopback, &t->time()));
    // Skipping returns from SetUp and the test body does not run, so no test sees the null camera.
    if (!audio->device().isLoopback()) GTEST_SKIP() << "OpenAL Soft loopback rendering is not available here";
    camera = t.Create("Main Camera");
    camera->AddComponent<AudioListener>();
  }
  // One frame of the game, then the sound mixed during it.
  std::vector<float> FrameAndListen(float seconds = 0.1f) {
    t.Step(1, seconds);
    // Asks for as much sound as the frame lasted: 0.1 s at a rate of 44100 would be 4410 frames.
    return audio->Render(static_cast<int>(seconds * static_cast<float>(audio->device().sampleRate())));
  }
  // A looping, fully positional source, so it does not run out while a test measures it and its
  // loudness depends on where it stands.
  AudioSource* EngineSoundAt(Vec3 position) {
    GameObject* car = t.Create("car");
    car->transform().SetPosition(position);
    auto* s = car->AddComponent<AudioSource>();
    s->SetClip(AudioSynth::EngineTone());
    s->SetLoop(true);
    s->SetSpatialBlend(1);
    s->Play();
    return s;
  }
  engine::testing::TestEngine t;
  // Owned by the engine; this is a plain pointer to it.
  AudioSystem* audio = nullptr;
  GameObject* camera = nullptr;
};

TEST_F(AudioComponentsTest, SourceSoundsFromItsObjectAndTheListenerFromItsCamera) {
  AudioSource* s = EngineSoundAt({5, 0, 0});
  std::vector<float> mix = FrameAndListen();
  // Channel 0 is left and channel 1 right. The factor of 1.5 asks for a clear difference without
  // fixing the panning law.
  EXPECT_GT(Rms(Channel(mix, 1)), 1.5f * Rms(Channel(mix, 0))) << "car to the right";

  s->transform().SetPosition({-5, 0, 0});
  mix = FrameAndListen();
  EXPECT_GT(Rms(Channel(mix, 0)), 1.5f * Rms(Channel(mix, 1))) << "the car moved to the left";

  // The car stays at x = -5, so half a turn of the listener alone has to move it to the right ear.
  camera->transform().SetEulerAngles({0, 180, 0});
  mix = FrameAndListen();
  EXPECT_GT(Rms(Channel(mix, 1)), 1.5f * Rms(Channel(mix, 0))) << "the camera turned round";

  // Measured with the car 5 units away; the next position is ten times as far.
  float near = Rms(mix);
  s->transform().SetPosition({-50, 0, 0});
  FrameAndListen();  // the mixer fades gain changes in over its first block
  EXPECT_LT(Rms(FrameAndListen()), 0.3f * near) << "far away is quieter";
}

TEST_F(AudioComponentsTest, ListenerPauseHoldsEverySoundUntilLifted) {
  GameObject* manager = t.Create("manager");
  auto* music = manager->AddComponent<AudioSource>();
  music->SetClip(AudioSynth::MusicLoop());
  music->SetLoop(true);
  music->Play();
  // A positional sound beside the plain music, so the pause is tested on both kinds.
  EngineSoundAt({0, 0, 3});
  EXPECT_GT(Rms(FrameAndListen()), 0.01f);

  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  // A one-shot started during the pause must stay silent as well.
  AudioSource::PlayClipAtPoint(AudioSynth::Crash(), {1, 0, 1});
  EXPECT_LT(Peak(FrameAndListen(0.5f)), SILENCE);
  // A held source still counts as playing, so game code does not take the pause for the end of the
  // music.
  EXPECT_TRUE(music->isPlaying());

  // Also puts the static pause state back for the tests that follow.
  AudioListener::SetPause(false);
  EXPECT_GT(Rms(FrameAndListen()), 0.01f);
}

TEST_F(AudioComponentsTest, PlayOnAwakeAndDisablingStops) {
  GameObject* horn = t.Create("horn");
  // Inactive first, so the clip and loop flag are set before the source becomes enabled; that
  // moment starts it, with no call to Play.
  horn->SetActive(false);
  auto* s = horn->AddComponent<AudioSource>();
  s->SetClip(AudioSynth::EngineTone());
  s->SetLoop(true);
  EXPECT_FALSE(s->isPlaying());
  horn->SetActive(true);
  EXPECT_TRUE(s->isPlaying()) << "plays when it becomes enabled";
  EXPECT_GT(Rms(FrameAndListen()), 0.01f);
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  // Rendered and thrown away, so a fading tail of the stopped sound is not measured.
  FrameAndListen(0.05f);
  EXPECT_LT(Peak(FrameAndListen()), SILENCE);
  // Destroying the stopped source must not bring any sound back.
  t->DestroyImmediate(horn);
  EXPECT_LT(Peak(FrameAndListen()), SILENCE);
}

TEST_F(AudioComponentsTest, SoundRunsOnRealTimeWhileTheGameIsFrozen) {
  GameObject* o = t.Create("crash");
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(AudioSynth::Crash());
  s->Play();
  // Set after Play, so the clip is already running when game time stops.
  t->time().SetTimeScale(0);
  // Half a second into a 0.9 s clip it must still play; the second half makes 1.0 s and takes it
  // past the end.
  FrameAndListen(0.5f);
  EXPECT_TRUE(s->isPlaying());
  FrameAndListen(0.5f);
  EXPECT_FALSE(s->isPlaying()) << "the 0.9 s crash ended although game time stood still";
}

// Enabled filters go from two to one, none, one and none again. Disabling the component,
// deactivating its object and destroying the object must each take a filter out.
TEST_F(AudioComponentsTest, ReverbIsOnWhileAnyFilterIsEnabled) {
  GameObject* tunnelA = t.Create("tunnel A");
  GameObject* tunnelB = t.Create("tunnel B");
  auto* a = tunnelA->AddComponent<AudioReverbFilter>();
  auto* b = tunnelB->AddComponent<AudioReverbFilter>();
  EXPECT_TRUE(audio->reverbActive());
  // The filter in tunnel B is still enabled, so the reverb must stay.
  a->SetEnabled(false);
  EXPECT_TRUE(audio->reverbActive());
  tunnelB->SetActive(false);
  EXPECT_FALSE(audio->reverbActive());
  a->SetEnabled(true);
  EXPECT_TRUE(audio->reverbActive());
  // This filter was enabled when destroyed, so its removal has to switch the reverb off.
  t->DestroyImmediate(tunnelA);
  EXPECT_FALSE(audio->reverbActive());
  (void)b;
}

// No AudioSystem is added here, so the components must cope without a device and still keep track
// of when a sound ends.
TEST(AudioComponentsSilent, EngineWithoutAudioSystemPlaysSilently) {
  engine::testing::TestEngine t;
  auto* s = t.Create("radio")->AddComponent<AudioSource>();
  s->SetClip(AudioSynth::Crash());
  s->Play();
  AudioSource::PlayClipAtPoint(t.engine(), AudioSynth::Crash(), {0, 0, 0});
  AudioSystem* system = t->GetSystem<AudioSystem>();
  ASSERT_TRUE(system) << "a silent system was added on first use";
  EXPECT_FALSE(system->hasDevice());
  // With nothing rendered, stepping the engine is what moves playback on: at 0.5 s the 0.9 s crash
  // is running, at 1.0 s both the source and the one-shot are over.
  t.StepSeconds(0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(system->oneShotCount(), 1);
  t.StepSeconds(0.5);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(system->oneShotCount(), 0);
}

TEST(AudioComponentsSilent, SceneFieldsSetTheSource) {
  engine::testing::TestEngine t;
  ComponentRegistry& registry = t->registry();
  RegisterAudioComponents(registry);
  const ComponentTypeInfo* info = registry.Find("AudioSource");
  ASSERT_TRUE(info);
  auto* s = t.Create("src")->AddComponent<AudioSource>();
  FieldContext ctx;
  ctx.engine = &t.engine();
  // Goes through the registered field's own reader instead of the setters, so names and
  // conversions are tested too. The field name must be registered, as the lookup result is used
  // directly.
  auto read = [&](const char* field, const nlohmann::json& value, std::string& err) {
    return info->FindField(field)->read(*s, value, ctx, err);
  };
  std::string err;
  EXPECT_TRUE(read("clip", "synth:TyreSkid", err));
  EXPECT_TRUE(read("volume", 0.4, err));
  EXPECT_TRUE(read("loop", true, err));
  // A whole number is accepted for a float field.
  EXPECT_TRUE(read("spatialBlend", 1, err));
  EXPECT_TRUE(read("maxDistance", 80, err));
  EXPECT_TRUE(read("useReverb", true, err));
  ASSERT_TRUE(s->clip());
  EXPECT_EQ(s->clip()->name(), "TyreSkid");
  EXPECT_FLOAT_EQ(s->volume(), 0.4f);
  EXPECT_TRUE(s->loop());
  EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(s->maxDistance(), 80.0f);
  EXPECT_TRUE(s->useReverb());
  // Compares pointers: asking for the same name again must give the same clip, not an equal copy.
  AudioClipPtr again = AudioSystem::Of(t.engine()).GetClip("synth:TyreSkid", t->assetDir());
  EXPECT_EQ(again, s->clip()) << "one clip shared by every source";

  // Three kinds of bad value: an unknown synth name, a missing file, and text where a number
  // belongs.
  EXPECT_FALSE(read("clip", "synth:Banjo", err));
  EXPECT_FALSE(read("clip", "audio/missing.wav", err));
  // Has to follow the missing file's read directly, as the next failing read may overwrite err.
  EXPECT_NE(err.find("audio/missing.wav"), std::string::npos);
  EXPECT_FALSE(read("volume", "loud", err));
  EXPECT_TRUE(registry.Find("AudioListener"));
  EXPECT_TRUE(registry.Find("AudioReverbFilter"));
}

}  // namespace
