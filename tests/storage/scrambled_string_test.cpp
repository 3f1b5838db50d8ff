/*
 * Checks the encoded text form of ScrambledString, first on its own and then through the scene
 * field that reads it from JSON. Encoded text starts with "scr1:", differs on each call and
 * decodes to the same string. The two paths treat bad text differently: SetEncoded returns false
 * and keeps the old value, while the field becomes empty and still reports success.
 */
#include "platform/storage/scrambled_string.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/scrambled_string_field.h"
#include "platform/storage/storage_crypto.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::ScrambledString;

namespace {

class ScrambledStringTest : public testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
};

TEST_F(ScrambledStringTest, RoundTripsThroughItsEncodingWithoutShowingTheText) {
  // The explicit length 10 counts the zero byte; without it the string would stop at "nul".
  const std::vector<std::string> texts = {"", "tarmac-config-bucket", "pässwörd ñ",
                                          std::string("nul\0inside", 10), std::string(1000, 'q')};
  for (const std::string& text : texts) {
    ScrambledString s(text);
    EXPECT_EQ(text, s.Get());
    const std::string encoded = s.Encoded();
    EXPECT_TRUE(encoded.starts_with("scr1:"));
    // Leaves out the empty text, whose empty prefix would be found at position 0 of anything.
    if (text.size() > 3) {
      EXPECT_EQ(std::string::npos, encoded.find(text.substr(0, 4)));
    }
    ScrambledString back;
    EXPECT_TRUE(back.SetEncoded(encoded));
    EXPECT_EQ(text, back.Get());
    EXPECT_EQ(s, back);
  }
}

TEST_F(ScrambledStringTest, SameTextEncodesDifferentlyEachTime) {
  const std::string a = ScrambledString::Encode("bucket");
  const std::string b = ScrambledString::Encode("bucket");
  EXPECT_NE(a, b);
  ScrambledString sa, sb;
  ASSERT_TRUE(sa.SetEncoded(a));
  ASSERT_TRUE(sb.SetEncoded(b));
  EXPECT_EQ("bucket", sa.Get());
  EXPECT_EQ("bucket", sb.Get());
}

TEST_F(ScrambledStringTest, GarbageIsRejectedWithAWarningAndLeavesTheValue) {
  const std::string good = ScrambledString::Encode("secret phrase");
  std::string flipped = good;
  // Index 10 lies past the five-character prefix. Swapping in another valid Base64 letter keeps
  // the text decodable, so the change itself must be noticed.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  // The shortened and lengthened entries differ from the good text by four characters, one whole
  // Base64 group.
  const std::vector<std::string> garbage = {
      "", "secret phrase", "scr1:", "scr1:!!!!", "scr1:QUJD", "scr2:" + good.substr(5),
      flipped, good.substr(0, good.size() - 4), good + "AAAA",
      "scr1:" + engine::storage_crypto::Base64Encode(std::string(12, '\0')),
  };
  for (const std::string& g : garbage) {
    SCOPED_TRACE(g);
    ScrambledString s("kept");
    LogCapture log;
    EXPECT_FALSE(s.SetEncoded(g, "menu.json: object 'Truck'"));
    EXPECT_EQ("kept", s.Get());
    ASSERT_EQ(1, log.Count(LogLevel::Warning));
    EXPECT_TRUE(log.Contains("menu.json: object 'Truck'"));
  }
}

TEST_F(ScrambledStringTest, SceneFieldReadsEncodedTextAndToleratesGarbage) {
  engine::FieldContext ctx;
  ctx.file = "scenes/menu.json";
  ctx.objectName = "Truck";
  std::string err;
  ScrambledString field("old");
  ASSERT_TRUE(engine::FieldTraits<ScrambledString>::Read(nlohmann::json(ScrambledString::Encode("phrase")),
                                                         field, ctx, err));
  EXPECT_EQ("phrase", field.Get());

  LogCapture log;
  // Bad text still counts as read, so one damaged field does not fail the scene; the warning names
  // the file and object from ctx.
  EXPECT_TRUE(engine::FieldTraits<ScrambledString>::Read(nlohmann::json("scr1:garbage!"), field, ctx, err));
  EXPECT_EQ("", field.Get());
  EXPECT_TRUE(log.Contains("scenes/menu.json: object 'Truck'"));

  // A value that is not a string at all is a real error, reported through `err`.
  EXPECT_FALSE(engine::FieldTraits<ScrambledString>::Read(nlohmann::json(42), field, ctx, err));
  EXPECT_EQ("expected a scrambled string", err);
}

}  // namespace
