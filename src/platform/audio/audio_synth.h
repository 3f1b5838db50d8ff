#pragma once
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace engine {

// The game's sounds made in code, so the build needs no recorded audio. All are mono
// at SAMPLE_RATE. The loops wrap without a click: tonal parts repeat a whole number
// of cycles per loop, and noise parts are cross-faded from the loop's end into its
// start.
class AudioSynth {
 public:
  static constexpr int SAMPLE_RATE = 22050;
  // Engine fundamental at pitch 1. A car's audio pitches it by revs, so harmonics stay
  // below Nyquist up to pitch 3 (highest harmonic 12 x 100 Hz x 3 = 3.6 kHz).
  static constexpr float ENGINE_BASE_HZ = 100.0f;
  static constexpr float MUSIC_BPM = 120.0f;

  // Loop of 0.5 s: a rough, harmonic-rich four-cylinder tone.
  static AudioClipPtr EngineTone();
  // Loop of 1 s: band-passed noise with a wavering squeal on top.
  static AudioClipPtr TyreSkid(std::uint32_t seed = 7);
  // One shot of about 0.9 s: a thump, a noise burst and a few metallic rings, decaying.
  static AudioClipPtr Crash(std::uint32_t seed = 11);
  // Loop of four bars: a pentatonic melody over a I-vi-IV-V bass line.
  static AudioClipPtr MusicLoop(std::uint32_t seed = 3);
};

}  // namespace engine
