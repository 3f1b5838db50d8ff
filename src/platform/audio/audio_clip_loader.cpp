/*
 * Turns sound files into 16-bit clips and writes clips back out as WAVE. Load picks a reader by
 * extension; the WAVE reader pulls the whole file into memory and walks its chunks, while Ogg goes
 * through stb_vorbis. Both paths end in AudioClip::Create, which has the last word on channels,
 * rate and frame count, so a file that decodes can still give null. No state is kept between
 * calls.
 */
#include "platform/audio/audio_clip_loader.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

#ifndef TARMAC_ASSET_DIR
#define TARMAC_ASSET_DIR "assets"
#endif

namespace engine {

namespace {

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint16_t WAVE_FORMAT_FLOAT = 3;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// Little-endian reads with the bounds checked by the caller.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Filled from the format chunk. Zero channels doubles as the sign that no such chunk was found.
struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

// Converts each sample to 16 bits, whatever its source width. The caller must have checked the
// encoding: a width below 8 bits would divide by zero here, and leftover bytes short of a sample
// are ignored.
bool DecodePcm(const WavFormat& f, const std::uint8_t* data, size_t bytes, std::vector<std::int16_t>& out) {
  int width = f.bits / 8;
  size_t count = bytes / static_cast<size_t>(width);
  out.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = data + i * width;
    if (f.tag == WAVE_FORMAT_FLOAT && f.bits == 32) {
      float v;
      std::memcpy(&v, p, 4);
      out[i] = static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    } else if (f.bits == 8) {
      // 8-bit WAVE samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and
      // 255 becomes 32512.
      out[i] = static_cast<std::int16_t>((p[0] - 128) << 8);
    } else if (f.bits == 16) {
      out[i] = static_cast<std::int16_t>(U16(p));
    } else if (f.bits == 24) {
      // Skips the lowest byte and keeps the upper two, sign included: 0x123456 is stored as 56 34
      // 12 and gives 0x1234.
      out[i] = static_cast<std::int16_t>(U16(p + 1));
    } else {
      return false;
    }
  }
  return true;
}

std::string Ext(const std::string& path) {
  std::string e = std::filesystem::path(path).extension().string();
  // Lower case lets "HORN.WAV" match ".wav". The unsigned char parameter matters, since tolower is
  // undefined for negative values.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

}  // namespace

std::string AudioClipLoader::ResolvePath(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return path;
  return (std::filesystem::path(TARMAC_ASSET_DIR) / p).string();
}

// Passes the path on unresolved; the readers resolve it themselves, so log messages show the path
// the caller gave.
AudioClipPtr AudioClipLoader::Load(const std::string& path) {
  std::string ext = Ext(path);
  if (ext == ".wav") return LoadWav(path);
  if (ext == ".ogg") return LoadOgg(path);
  Log::Error("Audio: unknown sound file type '" + path + "'");
  return nullptr;
}

AudioClipPtr AudioClipLoader::LoadWav(const std::string& path) {
  std::ifstream in(ResolvePath(path), std::ios::binary);
  if (!in) {
    Log::Error("Audio: cannot open '" + path + "'");
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseWav(bytes, std::filesystem::path(path).stem().string());
}

// Collects the format and data chunks first and decodes after the loop, so their order in the file
// does not matter and unknown chunks are stepped over.
AudioClipPtr AudioClipLoader::ParseWav(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  auto fail = [&](const std::string& why) {
    Log::Error("Audio: '" + name + "' is not a usable WAVE file: " + why);
    return AudioClipPtr();
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("no RIFF/WAVE header");

  WavFormat fmt;
  const std::uint8_t* data = nullptr;
  size_t dataBytes = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    size_t size = U32(chunk + 4);
    // Cannot wrap below zero, because the loop condition guarantees the 8-byte chunk header fits.
    size_t avail = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) return fail("short format chunk");
      fmt.tag = U16(chunk + 8);
      fmt.channels = U16(chunk + 10);
      fmt.rate = static_cast<int>(U32(chunk + 12));
      fmt.bits = U16(chunk + 22);
      // The extensible form keeps the real encoding in the first two bytes of its subformat, 24
      // bytes into the chunk body, hence the minimum of 26.
      if (fmt.tag == WAVE_FORMAT_EXTENSIBLE && size >= 26) fmt.tag = U16(chunk + 32);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Some writers leave the size of a streamed file unset: take what is there.
      data = chunk + 8;
      // A declared size of 0xFFFFFFFF with 1000 bytes left gives 1000.
      dataBytes = std::min(size, avail);
    }
    // A chunk running past the end has no successor to find, so the walk stops with what it has
    // gathered.
    if (size > avail) break;
    pos += 8 + size + (size & 1);  // chunks are padded to even lengths
  }
  if (fmt.channels == 0) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  bool intPcm = fmt.tag == WAVE_FORMAT_PCM && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24);
  bool floatPcm = fmt.tag == WAVE_FORMAT_FLOAT && fmt.bits == 32;
  if (!intPcm && !floatPcm) return fail("encoding " + std::to_string(fmt.tag) + "/" + std::to_string(fmt.bits) + " bits");

  std::vector<std::int16_t> pcm;
  size_t frameBytes = static_cast<size_t>(fmt.bits / 8) * static_cast<size_t>(fmt.channels);
  // Drops a cut-off last frame, which Create would otherwise refuse: in 16-bit stereo a frame is 4
  // bytes, so 1002 bytes become 1000. The checks above make the frame size nonzero.
  dataBytes -= dataBytes % frameBytes;
  if (!DecodePcm(fmt, data, dataBytes, pcm)) return fail("undecodable samples");
  return AudioClip::Create(name, std::move(pcm), fmt.channels, fmt.rate);
}

AudioClipPtr AudioClipLoader::LoadOgg(const std::string& path) {
  int channels = 0, rate = 0;
  short* out = nullptr;
  // Returns frames per channel, or a negative value on failure. The sample array is allocated with
  // malloc and belongs to this function, so it is copied and then freed.
  int frames = stb_vorbis_decode_filename(ResolvePath(path).c_str(), &channels, &rate, &out);
  if (frames <= 0 || !out || channels <= 0) {
    if (out) std::free(out);
    Log::Error("Audio: cannot decode Ogg Vorbis file '" + path + "'");
    return nullptr;
  }
  std::vector<std::int16_t> pcm(out, out + static_cast<size_t>(frames) * channels);
  std::free(out);
  return AudioClip::Create(std::filesystem::path(path).stem().string(), std::move(pcm), channels, rate);
}

// Unlike the loading methods, uses the path as given, without the assets folder.
bool AudioClipLoader::SaveWav(const AudioClip& clip, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    Log::Error("Audio: cannot write '" + path + "'");
    return false;
  }
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
  std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  std::uint16_t channels = static_cast<std::uint16_t>(clip.channels());
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. A mono clip of 100 frames has 200 data bytes, so 236 goes here.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(WAVE_FORMAT_PCM);
  u16(channels);
  u32(static_cast<std::uint32_t>(clip.frequency()));
  u32(static_cast<std::uint32_t>(clip.frequency()) * channels * 2);
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::int16_t s : clip.samples()) u16(static_cast<std::uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace engine
