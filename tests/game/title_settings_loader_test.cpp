/*
 * Checks that the title settings loader accepts the shipped profiles and turns broken ones into a
 * logged error. The first test loads and decrypts the real files; the others write a damaged
 * profile into a temporary folder and point a loader at it. Damage is done by editing the text of
 * a shipped profile, so that a single spot is wrong and the error can be traced to it. A captured
 * log shows what was reported and that private values stay out of it.
 */
#include "game_base/title_settings_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "platform/core/log.h"
#include "game_base/encryptation.h"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

class TitleSettingsLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the errors these tests provoke off the console; `log` still captures them.
    engine::Log::SetConsoleEnabled(false);
    // The process id and the test name keep the folders apart when tests run in parallel
    // processes.
    dir = fs::temp_directory_path() / ("tarmac_titles_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    // The salt is shared static state, so one set by a test would otherwise carry over into the
    // next.
    Encryptation::ClearSalt();
    engine::Log::SetConsoleEnabled(true);
  }
  void Write(int number, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader reads it. An existing file is overwritten.
    std::ofstream(dir / TitleSettingsLoader::FileName(number)) << text;
  }
  std::string Shipped(int number) {
    std::ifstream in(TitleSettingsLoader::DefaultDirectory() / TitleSettingsLoader::FileName(number));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir;
  engine::LogCapture log;
};

TEST_F(TitleSettingsLoaderTest, EveryShippedProfileLoadsAndHidesAWellFormedIdentity) {
  const TitleSettingsLoader loader;
  // The shape of a random (version 4) UUID after the region: the third group starts with 4 and the
  // fourth with 8, 9, a or b.
  const std::regex poolId("eu-west-1:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  // Sets drop duplicates, so a size of 13 at the end means that no two titles share the value.
  std::set<std::string> names, bundles, buckets, identities;
  for (int n = 0; n < TitleSettingsLoader::TITLE_COUNT; ++n) {
    SCOPED_TRACE(n);
    TitleSettingsLoader::Result r = loader.Load(n);
    ASSERT_TRUE(r.ok()) << r.error;
    const TitleSettings& s = *r.settings;
    names.insert(s.analytics.productName);
    bundles.insert(s.analytics.bundleIdentifier);
    buckets.insert(s.gameInfo.s3Bucket);

    // Joining the pieces and decrypting them with the title's own salt and pass phrase
    // must give back a Cognito identity-pool id in the game's region.
    ASSERT_TRUE(Encryptation::SetSaltBytes(s.identity.saltBytes));
    // The pieces are one ciphertext cut up, so they must be joined in their stored order before
    // decrypting.
    Bytes joined;
    for (const Bytes& piece : s.identity.pieces) joined.insert(joined.end(), piece.begin(), piece.end());
    // Relies on the salt set just above for this same title.
    CryptoResult plain = Encryptation::AES_Decrypt(joined, Encryptation::GetBytes(s.identity.passPhrase.Get()));
    ASSERT_TRUE(plain.ok()) << plain.error;
    const std::string id = Encryptation::GetString(plain.bytes);
    EXPECT_TRUE(std::regex_match(id, poolId));
    identities.insert(id);
  }
  EXPECT_EQ(names.size(), 13u);
  EXPECT_EQ(bundles.size(), 13u);
  EXPECT_EQ(buckets.size(), 13u);
  EXPECT_EQ(identities.size(), 13u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(TitleSettingsLoaderTest, ProblemsNameTheFileAndAreLogged) {
  // Fourteen characters and then the end of the text, so the parser gives up at column 15, as the
  // second case expects.
  Write(1, "{ \"title\": 1, ");
  Write(2, Shipped(3));  // a good profile under the wrong number
  const TitleSettingsLoader loader(dir);
  struct Case {
    int number;
    std::string message;
  };
  const Case cases[] = {
      {0, "Title profile " + (dir / "title_00.json").string() + " cannot be read: no such file"},
      {1, "Title profile " + (dir / "title_01.json").string() + " is not valid JSON at line 1, column 15"},
      {2, "Title profile " + (dir / "title_02.json").string() + " is broken: title: is 3 in the profile of title 2"},
      {13, "There is no title profile 13: titles are numbered 0 to 12"},
      {-1, "There is no title profile -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Emptied for each case, so that exactly one error belongs to the load that follows.
    log.Clear();
    TitleSettingsLoader::Result r = loader.Load(c.number);
    EXPECT_FALSE(r.ok());
    // A "starts with" test: rfind from position 0 can match only at the start, so the error may
    // carry more detail after the expected text.
    EXPECT_EQ(r.error.rfind(c.message, 0), 0u) << r.error;
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Entries(engine::LogLevel::Error)[0].message, r.error);
  }
}

TEST_F(TitleSettingsLoaderTest, SecretsStayOutOfTheLog) {
  std::string text = Shipped(4);
  const std::string salt = nlohmann::json::parse(text)["identity"]["saltHex"];
  // The file stays valid JSON, so loading gets past the parser and fails on the salt itself. The
  // ten characters kept are what a careless message would quote.
  text.replace(text.find(salt), salt.size(), salt.substr(0, 10));  // too short a salt
  Write(4, text);
  TitleSettingsLoader::Result r = TitleSettingsLoader(dir).Load(4);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(log.Contains(salt.substr(0, 10)));
  EXPECT_FALSE(log.Contains(nlohmann::json::parse(text)["identity"]["passPhrase"].get<std::string>()));
}

// Each bad value ends in the loader's named error, never in an exception out of it.
TEST_F(TitleSettingsLoaderTest, BadValuesGiveTheNamedErrorAndNeverThrow) {
  const std::string good = Shipped(5);
  struct Case {
    std::string from, to;  // replaced in the shipped profile
    std::string expected;  // part of the error
  };
  // The numbers sit at type limits: 1e999 overflows a double and fails in the parser, the next two
  // are the largest unsigned and the smallest signed 64-bit integers and parse but are out of
  // range, and 1e39 fits a double but not a float. In the last case the extra key "x" takes over
  // the old object's body, so the text remains valid JSON.
  const Case cases[] = {
      {"\"dispatchPeriod\": 5", "\"dispatchPeriod\": 1e999", "is not valid JSON (error 406"},
      {"\"dispatchPeriod\": 5", "\"dispatchPeriod\": 18446744073709551615", "analytics.dispatchPeriod: must be"},
      {"\"dispatchPeriod\": 5", "\"dispatchPeriod\": -9223372036854775808", "analytics.dispatchPeriod: must be"},
      {"\"spawnPosition\": [", "\"spawnPosition\": [1e39, ", "gameInfo.spawnPosition: must be"},
      {"\"title\": 5", "\"title\": [5]", "title: must be a whole number"},
      {"\"gameInfo\": {", "\"gameInfo\": [], \"x\": {", "gameInfo: must be a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = good;
    // Without this check, a shipped profile that no longer held the text would make the replace
    // below throw instead of failing clearly.
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), c.from.size(), c.to);
    Write(5, text);
    log.Clear();
    TitleSettingsLoader::Result r;
    ASSERT_NO_THROW(r = TitleSettingsLoader(dir).Load(5));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  }
}

TEST_F(TitleSettingsLoaderTest, ASyntaxErrorInsideThePassPhraseReportsOnlyLineAndColumn) {
  std::string text = Shipped(6);
  const std::string phrase = nlohmann::json::parse(text)["identity"]["passPhrase"].get<std::string>();
  // Makes sure that the insertion six characters in lands inside the phrase and that a
  // six-character prefix exists to look for.
  ASSERT_GT(phrase.size(), 8u);
  // A raw control character inside the string: the parser stops there, having read the phrase's start.
  const std::size_t at = text.find(phrase) + 6;
  // JSON forbids raw control characters in strings, so the parser stops at this byte.
  text.insert(at, 1, '\x01');
  Write(6, text);
  TitleSettingsLoader::Result r = TitleSettingsLoader(dir).Load(6);
  EXPECT_FALSE(r.ok());
  // Lines count from 1: the newlines before the inserted byte, plus one.
  const std::size_t line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
  EXPECT_NE(r.error.find("at line " + std::to_string(line) + ", column "), std::string::npos) << r.error;
  EXPECT_FALSE(log.Contains(phrase.substr(0, 6))) << r.error;
  // The JSON library's own messages quote the text it consumed after the words "last read", so
  // their absence shows that its message was not passed on.
  EXPECT_FALSE(log.Contains("last read"));
}

}  // namespace
}  // namespace tarmac
