#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

// Where the game's sound goes.
//  Default  - the system's default output. When there is no sound card the open fails
//             and the device stays closed: every sound then runs silently.
//  Loopback - no output; the mix is rendered into memory on request, faster than real
//             time. Tests listen to the game through it.
//  None     - no device at all (the headless backend).
enum class AudioBackend { Default, Loopback, None };

// The OpenAL device and its one context. Main thread only; one device is open at a
// time because OpenAL's current context is process-wide.
class AudioDevice {
 public:
  static constexpr int LOOPBACK_RATE = 44100;
  // The game sends to one effect (the reverb) only: each further send is mixing state
  // for every voice. The number of voices stays OpenAL's own (asking for fewer frees
  // nothing in the OpenAL of Debian 12, and would silence a sound past the count).
  static constexpr int AUXILIARY_SENDS = 1;

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the backend. Returns false (and logs why) when no device could be had;
  // the game carries on silently then.
  bool Open(AudioBackend backend, int loopbackRate = LOOPBACK_RATE);
  void Close();

  bool isOpen() const { return context_ != nullptr; }
  bool isLoopback() const { return isOpen() && loopback_; }
  // Effects extension (reverb) usable on this device.
  bool hasEffects() const { return hasEfx_; }
  int sampleRate() const { return sampleRate_; }

  // Loopback only: mixes the next `frames` stereo frames (interleaved float, -1..1).
  // Returns an empty vector when the device is not a loopback device.
  std::vector<float> Render(int frames);

  // OpenAL buffer holding the clip's samples, uploaded on first use. 0 when closed.
  unsigned BufferFor(const AudioClip& clip);
  // A clip is going away: frees its buffer on the open device, if any.
  static void ForgetClip(std::uint64_t clipSerial);

  // The open device, or null: clips reach it when they are freed.
  static AudioDevice* Current() { return current_; }

 private:
  void ReleaseBuffer(std::uint64_t clipSerial);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  bool loopback_ = false;
  bool hasEfx_ = false;
  int sampleRate_ = 0;
  std::unordered_map<std::uint64_t, unsigned> buffers_;
  static AudioDevice* current_;
};

}  // namespace engine
