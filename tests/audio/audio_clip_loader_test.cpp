/*
 * Checks WAV decoding, refusal of damaged files, a save and load round trip, and Ogg Vorbis
 * decoding. WavBytes builds WAV files in memory, so each case can set its own format, sample bytes
 * and rate. Failures are expected to give a null clip and exactly one logged error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "audio/audio_test_util.h"
#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/audio_synth.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// Puts the chunks in the order LIST, fmt, data. The header fields are derived from the arguments
// and not checked, so a caller can also ask for formats the loader must refuse.
std::vector<std::uint8_t> WavBytes(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits,
                                   const std::vector<std::uint8_t>& data, std::uint32_t rate = 22050) {
  std::vector<std::uint8_t> b;
  auto put = [&](const void* p, size_t n) { b.insert(b.end(), (const std::uint8_t*)p, (const std::uint8_t*)p + n); };
  // Copies the number as it lies in memory, which is WAV's byte order on a little-endian machine.
  auto u32 = [&](std::uint32_t v) { put(&v, 4); };
  auto u16 = [&](std::uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  u32(static_cast<std::uint32_t>(36 + data.size()));
  put("WAVE", 4);
  // An unknown chunk first: readers must skip what they do not know.
  put("LIST", 4);
  u32(3);
  // The size above says 3; the fourth byte is the padding that brings the next chunk to an even
  // offset.
  put("abc\0", 4);  // odd size, padded
  put("fmt ", 4);
  u32(16);
  u16(tag);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(bits);
  put("data", 4);
  u32(static_cast<std::uint32_t>(data.size()));
  put(data.data(), data.size());
  return b;
}

TEST(AudioClipLoader, DecodesEverySupportedEncoding) {
  float half = 0.5f;
  // Room for two float samples, 0.5 and 0.
  std::vector<std::uint8_t> f32(8, 0);
  std::memcpy(f32.data(), &half, 4);
  // Everything becomes signed 16-bit. Bytes 34 12 read low byte first as 0x1234; 8-bit samples are
  // centred on 128, so 192 gives 64 << 8; 24-bit samples keep their upper two bytes, so 00 00 40
  // gives 0x4000; float 0.5 times 32767 is 16383.5, cut to 16383. A lone last byte is dropped.
  struct Case {
    const char* name;
    std::uint16_t tag, channels, bits;
    std::vector<std::uint8_t> data;
    std::vector<std::int16_t> expected;
  } cases[] = {
      {"16-bit", 1, 1, 16, {0x34, 0x12, 0x00, 0x80}, {0x1234, -32768}},
      {"8-bit", 1, 1, 8, {128, 255, 0, 192}, {0, 127 << 8, -32768, 64 << 8}},
      {"24-bit stereo", 1, 2, 24, {0x00, 0x00, 0x40, 0xff, 0xff, 0xff}, {0x4000, -1}},
      {"float", 3, 1, 32, f32, {16383, 0}},
      {"odd trailing byte", 1, 1, 16, {0x01, 0x00, 0x02}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClipPtr clip = AudioClipLoader::ParseWav(WavBytes(c.tag, c.channels, c.bits, c.data), "t");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), c.expected);
  }
}

TEST(AudioClipLoader, RejectsDamagedFilesWithAnError) {
  std::vector<std::uint8_t> good = WavBytes(1, 1, 16, {1, 0, 2, 0});
  std::vector<std::uint8_t> badSize = good;
  // Byte 19 is the top byte of the LIST size stored at 16 to 19, so 3 turns into 0x7f000003.
  badSize[19] = 0x7f;  // the unknown chunk claims to run past the end: no fmt is found
  // The 30-byte cut ends inside the size field of the fmt chunk, after 12 bytes of RIFF header and
  // 12 of LIST.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", std::vector<std::uint8_t>(good.begin() + 4, good.end())},
      {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
      {"chunk past the end", badSize},
      {"ADPCM", WavBytes(2, 1, 4, {1, 2, 3, 4})},
      {"five channels", WavBytes(1, 5, 16, std::vector<std::uint8_t>(10, 0))},
      {"no samples", WavBytes(1, 1, 16, {})},
      {"rate zero", WavBytes(1, 1, 16, {1, 0}, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the count below covers one parse only.
    LogCapture log;
    EXPECT_FALSE(AudioClipLoader::ParseWav(c.bytes, "t"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

TEST(AudioClipLoader, SavedClipLoadsBackTheSame) {
  AudioClipPtr skid = AudioSynth::TyreSkid();
  std::string path = (std::filesystem::temp_directory_path() / "tarmac_audio_roundtrip.wav").string();
  ASSERT_TRUE(AudioClipLoader::SaveWav(*skid, path));
  AudioClipPtr back = AudioClipLoader::Load(path);
  // Removed before the check, so a failed load leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(back);
  // The clip is named after the file, without folder or extension.
  EXPECT_EQ(back->name(), "tarmac_audio_roundtrip");
  EXPECT_EQ(back->frequency(), skid->frequency());
  EXPECT_EQ(back->samples(), skid->samples());
}

TEST(AudioClipLoader, DecodesOggVorbis) {
  // crash.ogg is the synthesised crash, encoded once.
  AudioClipPtr clip = AudioClipLoader::Load(std::string(TARMAC_TEST_DATA) + "/crash.ogg");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  // Vorbis is lossy, so length and loudness are compared within limits instead of sample by
  // sample.
  EXPECT_NEAR(clip->length(), 0.9f, 0.01f);
  EXPECT_GT(audio_test::Rms(audio_test::Floats(*clip)), 0.05f);
}

// Covers a missing file for both known extensions and one extension the loader does not know.
TEST(AudioClipLoader, MissingOrUnknownFilesGiveNullAndAnError) {
  for (const char* path : {"audio/no_such_sound.wav", "audio/no_such_sound.ogg", "audio/sound.mp3"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(AudioClipLoader::Load(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

}  // namespace
