#include <gtest/gtest.h>

#include <functional>

#include "audio/audio_test_util.h"
#include "platform/audio/audio_synth.h"

using namespace engine;
using audio_test::Floats;
using audio_test::Peak;
using audio_test::Rms;

namespace {

struct SynthCase {
  const char* name;
  std::function<AudioClipPtr()> make;
  float seconds;
  bool loops;
};

const SynthCase CASES[] = {
    {"EngineTone", [] { return AudioSynth::EngineTone(); }, 0.5f, true},
    {"TyreSkid", [] { return AudioSynth::TyreSkid(); }, 1.0f, true},
    {"Crash", [] { return AudioSynth::Crash(); }, 0.9f, false},
    {"MusicLoop", [] { return AudioSynth::MusicLoop(); }, 8.0f, true},
};

// The jump a sample-to-sample step reaches in one sample out of a thousand.
float LargeStep(const std::vector<float>& v) {
  std::vector<float> d;
  for (size_t i = 1; i < v.size(); ++i) d.push_back(std::fabs(v[i] - v[i - 1]));
  std::sort(d.begin(), d.end());
  return d[d.size() * 999 / 1000];
}

TEST(AudioSynth, ClipsAreLoudWithoutClippingAndLoopWithoutASeam) {
  for (const SynthCase& c : CASES) {
    SCOPED_TRACE(c.name);
    AudioClipPtr clip = c.make();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), AudioSynth::SAMPLE_RATE);
    EXPECT_NEAR(clip->length(), c.seconds, 0.01f);
    std::vector<float> v = Floats(*clip);
    EXPECT_GT(Rms(v), 0.05f);
    EXPECT_LT(Peak(v), 0.95f);
    if (c.loops) {
      float seam = std::fabs(v.front() - v.back());
      EXPECT_LE(seam, LargeStep(v)) << "the wrap from the last sample to the first clicks";
    }
  }
}

TEST(AudioSynth, CrashFadesOutToSilence) {
  std::vector<float> v = Floats(*AudioSynth::Crash());
  size_t tenth = v.size() / 10;
  EXPECT_GT(Rms(v, 0, tenth), 20.0f * Rms(v, v.size() - tenth, v.size()));
  EXPECT_LT(std::fabs(v.back()), 0.01f);
}

TEST(AudioSynth, EngineToneIsRichInHarmonicsOfItsBase) {
  std::vector<float> v = Floats(*AudioSynth::EngineTone());
  const float rate = AudioSynth::SAMPLE_RATE;
  int strong = 0;
  for (int k = 1; k <= 12; ++k) strong += audio_test::ToneLevel(v, AudioSynth::ENGINE_BASE_HZ * k, rate) > 0.02f;
  EXPECT_GE(strong, 8);
  // Nothing of note between the harmonics: it pitches as one tone.
  EXPECT_LT(audio_test::ToneLevel(v, 1.5f * AudioSynth::ENGINE_BASE_HZ + 13.0f, rate), 0.01f);
}

}  // namespace
