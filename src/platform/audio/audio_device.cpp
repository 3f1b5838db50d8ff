/*
 * Owns the OpenAL device and context and a cache of uploaded clips. Open publishes the device
 * through current_ once the context works, and Close undoes it all. Sources ask BufferFor for a
 * clip's buffer, which is uploaded once and kept under the clip's serial. A dying clip comes back
 * through ForgetClip, which finds the open device by itself.
 */
#include "platform/audio/audio_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace engine {

AudioDevice* AudioDevice::current_ = nullptr;

namespace {
// The header holds both handles as void pointers, so its users need no OpenAL headers.
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(AudioBackend backend, int loopbackRate) {
  // Closing first means a reopen is not refused below on account of this object's own earlier
  // context.
  Close();
  if (backend == AudioBackend::None) return false;
  if (current_) {
    Log::Error("Audio: another sound device is already open; this one stays silent");
    return false;
  }

  ALCdevice* device = nullptr;
  std::vector<ALCint> attrs;
  if (backend == AudioBackend::Loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      Log::Warning("Audio: loopback rendering is not available; sound stays silent");
      return false;
    }
    device = alcLoopbackOpenDeviceSOFT(nullptr);
    // Must agree with Render, which sizes its memory for interleaved stereo floats.
    attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
             ALC_FREQUENCY, loopbackRate};
  } else {
    device = alcOpenDevice(nullptr);
  }
  if (!device) {
    Log::Warning("Audio: no sound device; the game runs silently");
    return false;
  }
  // Added for both backends. The final 0 ends the list, so further attributes must go before it.
  attrs.insert(attrs.end(), {ALC_MAX_AUXILIARY_SENDS, AUXILIARY_SENDS, 0});
  ALCcontext* context = alcCreateContext(device, attrs.data());
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Warning("Audio: the sound device refused a context; the game runs silently");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }

  device_ = device;
  context_ = context;
  loopback_ = backend == AudioBackend::Loopback;
  hasEfx_ = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  // The device may not run at the rate asked for, so its own answer wins.
  sampleRate_ = rate > 0 ? rate : loopbackRate;
  current_ = this;
  // The world is left-handed with metres as units; Doppler would need every source's
  // velocity, which the game does not track, so it is off.
  alDopplerFactor(0.0f);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return true;
}

void AudioDevice::Close() {
  // Makes a second call harmless, such as the destructor's after an explicit Close.
  if (!context_) return;
  // Buffers go first, while the context is still current, since OpenAL calls act on the current
  // context.
  for (auto& [serial, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
  context_ = nullptr;
  device_ = nullptr;
  loopback_ = false;
  hasEfx_ = false;
  sampleRate_ = 0;
  if (current_ == this) current_ = nullptr;
}

std::vector<float> AudioDevice::Render(int frames) {
  if (!isLoopback() || frames <= 0) return {};
  // Two floats a frame: 441 frames give 882 values, 10 ms at 44100 Hz.
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  alcRenderSamplesSOFT(Dev(device_), out.data(), frames);
  return out;
}

unsigned AudioDevice::BufferFor(const AudioClip& clip) {
  if (!isOpen()) return 0;
  auto it = buffers_.find(clip.serial());
  if (it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  // Clears an older error, so the check after the upload reports only the calls made here.
  alGetError();
  alGenBuffers(1, &buffer);
  ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, clip.samples().data(),
               static_cast<ALsizei>(clip.samples().size() * sizeof(std::int16_t)), clip.frequency());
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    Log::Error("Audio: could not upload clip '" + clip.name() + "' (error " + std::to_string(err) + ")");
    // A failed upload is not cached, so the next request for the clip tries again.
    if (buffer) alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[clip.serial()] = buffer;
  return buffer;
}

void AudioDevice::ForgetClip(std::uint64_t clipSerial) {
  if (current_) current_->ReleaseBuffer(clipSerial);
}

void AudioDevice::ReleaseBuffer(std::uint64_t clipSerial) {
  auto it = buffers_.find(clipSerial);
  // Normal for a clip that was never uploaded to this device.
  if (it == buffers_.end()) return;
  // Sources hold their clip alive, so no source plays this buffer any more.
  alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

}  // namespace engine
