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
  // Peak of the music loop: it sits well under the engine at full throttle.
  static constexpr float MUSIC_PEAK = 0.22f;

  // Loop of 0.5 s: a rough, harmonic-rich four-cylinder tone.
  static AudioClipPtr EngineTone();
  // Loop of 0.5 s, pitched like EngineTone: the engine off the throttle (softer, fewer
  // upper harmonics, a burble).
  static AudioClipPtr EngineOffLoad();
  // Loop of 2 s: low rushing noise with slow gusts, for the wind at speed.
  static AudioClipPtr Wind(std::uint32_t seed = 5);
  // Loop of 1 s: band-passed noise with a wavering squeal on top.
  static AudioClipPtr TyreSkid(std::uint32_t seed = 7);
  // One shot of about 0.9 s: a thump, a noise burst and a few metallic rings, decaying.
  static AudioClipPtr Crash(std::uint32_t seed = 11);
  // Loop of sixteen bars (32 s): a pentatonic melody over a I-vi-IV-V verse, its
  // variation, a vi-IV-I-V bridge and a last verse with a busier bass.
  static AudioClipPtr MusicLoop(std::uint32_t seed = 3);
};

}  // namespace engine
