#include "platform/audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float RATE = static_cast<float>(AudioSynth::SAMPLE_RATE);

// Small deterministic generator: the same seed gives the same sound on every machine
// (the standard distributions are not specified bit for bit).
struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // 0..1
  float Signed() { return Uniform() * 2.0f - 1.0f; }
};

// RBJ band-pass biquad (constant 0 dB peak gain).
struct BandPass {
  float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BandPass(float hz, float q) {
    float w = TWO_PI * hz / RATE;
    float alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
  }
  float Step(float x) {
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

void Normalise(std::vector<float>& v, float peak) {
  float m = 0;
  for (float s : v) m = std::max(m, std::fabs(s));
  if (m <= 0) return;
  for (float& s : v) s *= peak / m;
}

// The first `fade` samples become a cross-fade from the signal's continuation (the
// samples after `length`) into its start, so playing [0, length) in a loop has no seam.
std::vector<float> CrossfadeLoop(const std::vector<float>& x, size_t length, size_t fade) {
  std::vector<float> out(x.begin(), x.begin() + static_cast<long>(length));
  for (size_t i = 0; i < fade; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(fade);
    out[i] = x[i] * t + x[length + i] * (1.0f - t);
  }
  return out;
}

float MidiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Adds a decaying note with the given harmonic weights; a tail that runs past the end
// of the loop wraps round to its start, so the loop rings on seamlessly.
void AddNote(std::vector<float>& buf, size_t start, float seconds, float hz, const std::vector<float>& harmonics,
             float gain, float decay) {
  size_t n = static_cast<size_t>(seconds * RATE);
  const float attack = 0.004f * RATE;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / RATE;
    float env = std::min(1.0f, static_cast<float>(i) / attack) * std::exp(-t / decay);
    // Fade the last 10 % to exactly zero: no note ends with a click.
    float rest = static_cast<float>(n - i) / (0.1f * static_cast<float>(n));
    env *= std::min(1.0f, rest);
    float s = 0;
    for (size_t k = 0; k < harmonics.size(); ++k) s += harmonics[k] * std::sin(TWO_PI * hz * (k + 1) * t);
    buf[(start + i) % buf.size()] += gain * env * s;
  }
}

}  // namespace

AudioClipPtr AudioSynth::EngineTone() {
  const size_t n = SAMPLE_RATE / 2;  // 0.5 s: 50 cycles of the 100 Hz fundamental
  // Second and fourth harmonics carry the four-cylinder firing; the others give it grit.
  const float weights[] = {1.0f, 0.9f, 0.45f, 0.6f, 0.3f, 0.28f, 0.18f, 0.2f, 0.12f, 0.1f, 0.08f, 0.07f};
  const float phases[] = {0.0f, 1.3f, 2.1f, 0.4f, 3.0f, 1.7f, 0.9f, 2.6f, 0.2f, 1.1f, 2.9f, 0.6f};
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / RATE;
    float s = 0.35f * std::sin(TWO_PI * ENGINE_BASE_HZ * 0.5f * t);  // half-order rumble, 25 cycles
    for (int k = 0; k < 12; ++k) s += weights[k] * std::sin(TWO_PI * ENGINE_BASE_HZ * (k + 1) * t + phases[k]);
    // 20 Hz throb: ten cycles per loop, so the wrap stays continuous.
    s *= 1.0f + 0.25f * std::sin(TWO_PI * 20.0f * t);
    v[i] = s;
  }
  Normalise(v, 0.8f);
  return AudioClip::FromFloats("EngineTone", v, 1, SAMPLE_RATE);
}

AudioClipPtr AudioSynth::EngineOffLoad() {
  const size_t n = SAMPLE_RATE / 2;
  // Off the throttle the firing pulses soften: the upper harmonics fall away and the
  // half-order rumble and an uneven burble (a 10 Hz lilt) take over.
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / RATE;
    float s = 0.8f * std::sin(TWO_PI * ENGINE_BASE_HZ * 0.5f * t);
    for (int k = 1; k <= 8; ++k) {
      float w = 1.0f / static_cast<float>(k * k);
      s += w * std::sin(TWO_PI * ENGINE_BASE_HZ * static_cast<float>(k) * t + 0.7f * static_cast<float>(k));
    }
    s *= 1.0f + 0.45f * std::sin(TWO_PI * 10.0f * t) * std::sin(TWO_PI * 2.0f * t);
    v[i] = s;
  }
  Normalise(v, 0.8f);
  return AudioClip::FromFloats("EngineOffLoad", v, 1, SAMPLE_RATE);
}

AudioClipPtr AudioSynth::Wind(std::uint32_t seed) {
  const size_t n = 2 * SAMPLE_RATE;  // 2 s
  const size_t fade = SAMPLE_RATE / 4;
  Rng rng(seed);
  std::vector<float> x(n + fade);
  float low = 0, lower = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    float t = static_cast<float>(i) / RATE;
    // Two one-pole low-passes of white noise: a dull rush, with slow gusts (whole
    // cycles of 0.5 and 1.5 Hz in the loop).
    low += 0.08f * (rng.Signed() - low);
    lower += 0.25f * (low - lower);
    float gust = 0.75f + 0.15f * std::sin(TWO_PI * 0.5f * t) + 0.1f * std::sin(TWO_PI * 1.5f * t + 1.0f);
    x[i] = lower * gust;
  }
  std::vector<float> v = CrossfadeLoop(x, n, fade);
  Normalise(v, 0.8f);
  return AudioClip::FromFloats("Wind", v, 1, SAMPLE_RATE);
}

AudioClipPtr AudioSynth::TyreSkid(std::uint32_t seed) {
  const size_t n = SAMPLE_RATE;       // 1 s
  const size_t fade = SAMPLE_RATE / 10;
  Rng rng(seed);
  BandPass hiss(1500.0f, 0.9f);
  BandPass squealBand(1100.0f, 6.0f);
  std::vector<float> x(n + fade);
  float phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    float t = static_cast<float>(i) / RATE;
    float white = rng.Signed();
    // 1100 Hz with a 6 Hz waver: whole cycles of both in one second.
    float hz = 1100.0f + 35.0f * std::sin(TWO_PI * 6.0f * t);
    phase += TWO_PI * hz / RATE;
    if (phase > TWO_PI) phase -= TWO_PI;
    float squeal = std::sin(phase) * (0.7f + 0.3f * std::sin(TWO_PI * 4.0f * t));
    x[i] = 1.6f * hiss.Step(white) + 0.9f * squealBand.Step(white) + 0.35f * squeal;
  }
  std::vector<float> v = CrossfadeLoop(x, n, fade);
  Normalise(v, 0.75f);
  return AudioClip::FromFloats("TyreSkid", v, 1, SAMPLE_RATE);
}

AudioClipPtr AudioSynth::Crash(std::uint32_t seed) {
  const size_t n = static_cast<size_t>(0.9f * RATE);
  const size_t fadeOut = static_cast<size_t>(0.05f * RATE);
  Rng rng(seed);
  const float rings[] = {523.0f, 1187.0f, 1760.0f, 2630.0f};
  float lowpass = 0, thumpPhase = 0;
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / RATE;
    float attack = std::min(1.0f, t / 0.002f);
    lowpass += 0.35f * (rng.Signed() - lowpass);
    float burst = lowpass * std::exp(-t / 0.18f);
    thumpPhase += TWO_PI * (55.0f + 60.0f * std::exp(-t / 0.03f)) / RATE;  // pitch drops as it lands
    float thump = std::sin(thumpPhase) * std::exp(-t / 0.12f);
    float ring = 0;
    for (int k = 0; k < 4; ++k) ring += std::sin(TWO_PI * rings[k] * t + static_cast<float>(k)) / (k + 2.0f);
    ring *= std::exp(-t / 0.35f);
    float s = attack * (1.2f * burst + 0.9f * thump + 0.35f * ring);
    if (i + fadeOut > n) s *= static_cast<float>(n - i) / static_cast<float>(fadeOut);
    v[i] = s;
  }
  Normalise(v, 0.9f);
  return AudioClip::FromFloats("Crash", v, 1, SAMPLE_RATE);
}

AudioClipPtr AudioSynth::MusicLoop(std::uint32_t seed) {
  const float beat = 60.0f / MUSIC_BPM;
  const size_t beatSamples = static_cast<size_t>(beat * RATE);
  const int BARS_PER_SECTION = 4, SECTIONS = 4, BEATS = 4;
  const int BARS = BARS_PER_SECTION * SECTIONS;
  std::vector<float> buf(beatSamples * BARS * BEATS);
  Rng rng(seed);

  // Four sections of four bars, A A' B A'': the verse's I-vi-IV-V, then a vi-IV-I-V
  // bridge; each section has a melody of its own and the last a busier bass.
  struct Section {
    int roots[4];
    std::vector<int> chords[4];
    int bass[4];
    float restChance;
  };
  const Section verse{{48, 45, 41, 43}, {{72, 76, 79}, {69, 72, 76}, {69, 72, 77}, {71, 74, 79}}, {0, 0, 7, 12}, 0.25f};
  const Section bridge{{45, 41, 48, 43}, {{69, 72, 76}, {69, 72, 77}, {72, 76, 79}, {71, 74, 79}}, {0, 7, 12, 7}, 0.4f};
  Section last = verse;
  last.bass[1] = 7;
  last.bass[2] = 12;
  last.bass[3] = 10;
  last.restChance = 0.15f;
  const Section* sections[SECTIONS] = {&verse, &verse, &bridge, &last};
  const int scale[] = {72, 74, 76, 79, 81, 84};  // C major pentatonic
  const std::vector<float> bassVoice = {1.0f, 0.5f, 0.25f, 0.12f};
  const std::vector<float> leadVoice = {1.0f, 0.0f, 0.33f, 0.0f, 0.2f};

  int step = 2;
  for (int bar = 0; bar < BARS; ++bar) {
    const Section& sec = *sections[bar / BARS_PER_SECTION];
    const int chord = bar % BARS_PER_SECTION;
    for (int b = 0; b < BEATS; ++b) {
      size_t at = static_cast<size_t>(bar * BEATS + b) * beatSamples;
      AddNote(buf, at, beat * 0.9f, MidiHz(sec.roots[chord] + sec.bass[b]), bassVoice, 0.45f, 0.35f);
      for (int half = 0; half < 2; ++half) {
        size_t noteAt = at + static_cast<size_t>(half) * beatSamples / 2;
        if (half == 0 && b % 2 == 0) {
          // Strong beats land on a chord tone so the tune follows the bass.
          int tone = sec.chords[chord][rng.Next() % sec.chords[chord].size()];
          AddNote(buf, noteAt, beat * 0.5f, MidiHz(tone), leadVoice, 0.3f, 0.25f);
          continue;
        }
        if (rng.Uniform() < sec.restChance) continue;  // a rest now and then
        step = std::clamp(step + static_cast<int>(rng.Next() % 3) - 1, 0, 5);
        AddNote(buf, noteAt, beat * 0.45f, MidiHz(scale[step]), leadVoice, 0.25f, 0.2f);
      }
      // Off-beat hat: a few milliseconds of bright noise.
      size_t hat = at + beatSamples / 2;
      size_t hatLen = static_cast<size_t>(0.03f * RATE);
      float prev = 0;
      for (size_t i = 0; i < hatLen; ++i) {
        float white = rng.Signed();
        float bright = white - prev;
        prev = white;
        buf[(hat + i) % buf.size()] += 0.08f * bright * (1.0f - static_cast<float>(i) / hatLen);
      }
    }
  }
  // Mixed to sit under the engine: the player's volume setting scales it from here.
  Normalise(buf, MUSIC_PEAK);
  return AudioClip::FromFloats("MusicLoop", buf, 1, SAMPLE_RATE);
}

}  // namespace engine
