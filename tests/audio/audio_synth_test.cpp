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
  float minRms;  // the music is mixed low on purpose
};

const SynthCase CASES[] = {
    {"EngineTone", [] { return AudioSynth::EngineTone(); }, 0.5f, true, 0.05f},
    {"EngineOffLoad", [] { return AudioSynth::EngineOffLoad(); }, 0.5f, true, 0.05f},
    {"Wind", [] { return AudioSynth::Wind(); }, 2.0f, true, 0.05f},
    {"TyreSkid", [] { return AudioSynth::TyreSkid(); }, 1.0f, true, 0.05f},
    {"Crash", [] { return AudioSynth::Crash(); }, 0.9f, false, 0.05f},
    {"MusicLoop", [] { return AudioSynth::MusicLoop(); }, 32.0f, true, 0.02f},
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
    EXPECT_GT(Rms(v), c.minRms);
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

// Off the throttle the same engine: the same base (so both pitch together), but the
// upper harmonics that make it harsh under load fall away.
TEST(AudioSynth, EngineOffLoadIsTheSameEngineWithoutItsHarshness) {
  std::vector<float> on = Floats(*AudioSynth::EngineTone());
  std::vector<float> off = Floats(*AudioSynth::EngineOffLoad());
  const float rate = AudioSynth::SAMPLE_RATE, base = AudioSynth::ENGINE_BASE_HZ;
  EXPECT_GT(audio_test::ToneLevel(off, base, rate), 0.05f);
  float onHigh = 0, offHigh = 0;
  for (int k = 5; k <= 12; ++k) {
    onHigh += audio_test::ToneLevel(on, base * k, rate);
    offHigh += audio_test::ToneLevel(off, base * k, rate);
  }
  EXPECT_GT(onHigh, 3.0f * offHigh);
}

// The music loop is long enough not to repeat every few bars: its four sections differ.
TEST(AudioSynth, MusicLoopSectionsDiffer) {
  std::vector<float> v = Floats(*AudioSynth::MusicLoop());
  const size_t section = v.size() / 4;
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      double diff = 0, energy = 0;
      for (size_t i = 0; i < section; ++i) {
        diff += std::fabs(v[a * section + i] - v[b * section + i]);
        energy += std::fabs(v[a * section + i]);
      }
      EXPECT_GT(diff, 0.3 * energy) << "sections " << a << " and " << b << " are the same";
    }
}

}  // namespace
