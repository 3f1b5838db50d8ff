#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: 16-bit PCM, interleaved when it has two channels. Clips are shared
// (std::shared_ptr) between the sources that play them and are never changed after
// creation, so one upload to the sound device serves every source.
// Only mono clips are placed in 3D; stereo clips always play as 2D sounds.
class AudioClip {
 public:
  // Takes the samples as they are; returns null (and logs) for an empty clip, a
  // channel count other than 1 or 2, a rate outside 1000..192000 Hz, or a sample
  // count that is not a whole number of frames.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<std::int16_t> samples,
                                           int channels, int frequency);
  // Same from floats in -1..1 (clamped).
  static std::shared_ptr<AudioClip> FromFloats(std::string name, const std::vector<float>& samples,
                                               int channels, int frequency);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one per channel group).
  int frames() const { return static_cast<int>(samples_.size()) / channels_; }
  float length() const { return static_cast<float>(frames()) / static_cast<float>(frequency_); }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // Unique for the life of the process: the device keys its buffers by it.
  std::uint64_t serial() const { return serial_; }

 private:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

  std::string name_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int frequency_;
  std::uint64_t serial_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
