#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

// Reads sound files into clips: RIFF WAVE (8, 16 or 24-bit integer, 32-bit float PCM;
// mono or stereo) and Ogg Vorbis. Everything read from a file is bounds-checked:
// a damaged file gives null and an error in the log, never a crash.
class AudioClipLoader {
 public:
  // `path` is absolute, or relative to the game's assets folder ("audio/horn.wav").
  // The format follows the extension (.wav, .ogg).
  static AudioClipPtr Load(const std::string& path);

  static AudioClipPtr LoadWav(const std::string& path);
  static AudioClipPtr LoadOgg(const std::string& path);
  // Parses a WAVE file already in memory; `name` names the clip in messages.
  static AudioClipPtr ParseWav(const std::vector<std::uint8_t>& bytes, const std::string& name);

  // Writes 16-bit PCM; handy for listening to synthesised clips. False on failure.
  static bool SaveWav(const AudioClip& clip, const std::string& path);

  // The assets folder the relative paths resolve against.
  static std::string ResolvePath(const std::string& path);
};

}  // namespace engine
