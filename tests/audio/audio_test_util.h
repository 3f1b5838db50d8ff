#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace audio_test {

// Samples of a clip as floats in -1..1.
inline std::vector<float> Floats(const engine::AudioClip& clip) {
  std::vector<float> out;
  out.reserve(clip.samples().size());
  for (std::int16_t s : clip.samples()) out.push_back(static_cast<float>(s) / 32768.0f);
  return out;
}

// One channel of an interleaved stereo render (0 left, 1 right).
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
  std::vector<float> out;
  for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

inline float Rms(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, v.size());
  if (from >= to) return 0.0f;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
  return static_cast<float>(std::sqrt(sum / double(to - from)));
}

inline float Peak(const std::vector<float>& v) {
  float p = 0;
  for (float s : v) p = std::max(p, std::fabs(s));
  return p;
}

// Amplitude of one frequency in a signal (Goertzel), normalised so a full-scale sine
// of that frequency reads about 1.
inline float ToneLevel(const std::vector<float>& v, float hz, float rate) {
  double w = 2.0 * std::numbers::pi * hz / rate, c = 2.0 * std::cos(w), s1 = 0, s2 = 0;
  for (float x : v) {
    double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return static_cast<float>(2.0 * std::sqrt(std::max(0.0, power)) / double(v.size()));
}

}  // namespace audio_test
