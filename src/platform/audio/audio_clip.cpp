/*
 * Checks raw samples before a clip can exist: both factories end in Create, and the serial drawn
 * at construction later tells the open sound device which buffer to free when the clip dies.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace engine {

namespace {
constexpr int MIN_FREQUENCY = 1000;
constexpr int MAX_FREQUENCY = 192000;
// Numbers are not handed back, so a new clip cannot be matched to a freed clip's buffer.
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      serial_(nextSerial++) {}

AudioClip::~AudioClip() { AudioDevice::ForgetClip(serial_); }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency) {
  if (channels != 1 && channels != 2) {
    Log::Error("Audio clip '" + name + "': " + std::to_string(channels) + " channels (1 or 2 supported)");
    return nullptr;
  }
  if (frequency < MIN_FREQUENCY || frequency > MAX_FREQUENCY) {
    Log::Error("Audio clip '" + name + "': sample rate " + std::to_string(frequency) + " Hz out of range");
    return nullptr;
  }
  // The channel check above keeps this remainder from dividing by zero. Five samples in stereo
  // leave one over and are refused.
  if (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error("Audio clip '" + name + "': no whole sample frames");
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, const std::vector<float>& samples,
                                                 int channels, int frequency) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) {
    // Clamping first keeps the product within 16 bits: 1.5 becomes 32767, and 0.5 gives 16383.5,
    // which rounds to 16384.
    float c = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
  });
  return Create(std::move(name), std::move(pcm), channels, frequency);
}

}  // namespace engine
