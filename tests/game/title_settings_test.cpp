/*
 * Feeds title profiles to TitleSettings::FromJson and checks both of its outcomes: filled
 * settings, or an empty optional with the reason in the error string. Each test starts from
 * ShippedProfile, which parses a fresh json value that the test can edit freely. The tests load
 * one profile untouched, take out optional keys, try different piece sizes, and run a table of
 * edits that must each produce the expected wording in the error.
 */
#include "game_base/title_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace tarmac {
namespace {

using nlohmann::json;

// A real shipped profile is the fixture; each case breaks one thing in it.
json ShippedProfile(int number) {
  char name[64];
  // The number is padded to two digits, so 3 opens titles/title_03.json under TARMAC_ASSET_DIR.
  std::snprintf(name, sizeof name, "%s/titles/title_%02d.json", TARMAC_ASSET_DIR, number);
  std::ifstream file(name);
  // parse throws when the file is missing or is not valid JSON, so a bad fixture fails the test
  // here.
  return json::parse(file);
}

TEST(TitleSettingsTest, ReadsEverySection) {
  std::string error;
  const json profile = ShippedProfile(3);
  std::optional<TitleSettings> s = TitleSettings::FromJson(profile, 3, error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(s->number, 3);
  // Values compared with the json itself survive an edit of the shipped profile; the literals,
  // such as the Forest zone and the rotation of 270, depend on what title 3 contains.
  EXPECT_EQ(s->analytics.productName, profile["analytics"]["productName"]);
  EXPECT_EQ(s->gameInfo.gameName, s->analytics.productName);
  EXPECT_EQ(s->gameInfo.carId, 3);
  EXPECT_EQ(s->gameInfo.startingZone, GameInfo::Zones::Forest);
  EXPECT_EQ(s->gameInfo.environment, GameInfo::Environment::Forest);
  EXPECT_FLOAT_EQ(s->gameInfo.spawnPosition.x, profile["gameInfo"]["spawnPosition"][0].get<float>());
  EXPECT_FLOAT_EQ(s->gameInfo.spawnRotation.y, 270.0f);
  EXPECT_TRUE(s->gameInfo.s3Identity.empty());
  EXPECT_EQ(s->identity.saltBytes.size(), Encryptation::SALT_SIZE);
  // Pieces are stored as hex and loaded as bytes, two digits to a byte: a 32-digit piece becomes
  // 16 bytes.
  EXPECT_EQ(s->identity.pieces[0].size() * 2, profile["identity"]["pieces"][0].get<std::string>().size());
  // The app key stays as its eight characters; decoded like the pieces it would have size 4.
  EXPECT_EQ(s->mediation.appKey.size(), 8u);
}

TEST(TitleSettingsTest, AnalyticsTuningFallsBackToItsDefaults) {
  json profile = ShippedProfile(0);
  for (const char* key : {"dispatchPeriod", "sampleFrequency", "sessionTimeout", "anonymizeIP",
                          "uncaughtExceptionReporting", "sendLaunchEvent", "dryRun"}) {
    profile["analytics"].erase(key);
  }
  // dryRun goes back in, so the loader has to honour one given value while the six others are
  // missing.
  profile["analytics"]["dryRun"] = true;
  std::string error;
  std::optional<TitleSettings> s = TitleSettings::FromJson(profile, 0, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->analytics.dispatchPeriod, 5);
  EXPECT_EQ(s->analytics.sampleFrequency, 100);
  EXPECT_EQ(s->analytics.sessionTimeout, 1800);
  EXPECT_FALSE(s->analytics.anonymizeIP);
  EXPECT_TRUE(s->analytics.dryRun);
}

TEST(TitleSettingsTest, PiecesFollowTheThirdsCut) {
  // A 64-byte ciphertext is cut 21, 21, 22; the loader accepts exactly that cut.
  auto withPieces = [](std::size_t a, std::size_t b, std::size_t c) {
    // Sizes are in bytes, so each string gets twice as many hex digits: 21 bytes are 42
    // characters.
    json profile = ShippedProfile(3);
    profile["identity"]["pieces"] = {std::string(a * 2, 'a'), std::string(b * 2, 'b'), std::string(c * 2, 'c')};
    return profile;
  };
  std::string error;
  std::optional<TitleSettings> s = TitleSettings::FromJson(withPieces(21, 21, 22), 3, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->identity.pieces[2].size(), 22u);
  EXPECT_EQ(s->identity.pieces[0][0], 0xaa);

  // These sizes still add up to 64, four whole 16-byte blocks, so only the place of the cuts can
  // be refused.
  EXPECT_FALSE(TitleSettings::FromJson(withPieces(22, 21, 21), 3, error));
  EXPECT_NE(error.find("must be cut 21, 21, 22 bytes for a 64-byte ciphertext"), std::string::npos) << error;
}

TEST(TitleSettingsTest, BrokenProfilesNameTheField) {
  // One way to break a profile: what labels a failure, breakIt edits the json in place, and
  // message is any part of the error text, as short as "https" in one case.
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* message;
  };
  // Some cases separate two checks on one field: the salt a1b2c3 is valid hex but only 3 bytes,
  // while the 17-digit salt cannot be split into pairs.
  const Case cases[] = {
      {"missing text", [](json& p) { p["analytics"].erase("productName"); }, "analytics.productName: missing"},
      {"empty text", [](json& p) { p["gameInfo"]["s3Bucket"] = ""; }, "gameInfo.s3Bucket: must be a non-empty string"},
      {"missing section", [](json& p) { p.erase("consent"); }, "consent: missing"},
      {"short vector", [](json& p) { p["gameInfo"]["spawnPosition"] = {1, 2}; },
       "gameInfo.spawnPosition: must be an array of 3 values"},
      {"text in vector", [](json& p) { p["gameInfo"]["spawnRotation"] = {0, "90", 0}; },
       "gameInfo.spawnRotation: must be an array of three finite numbers"},
      {"unknown zone", [](json& p) { p["gameInfo"]["startingZone"] = "None"; },
       "gameInfo.startingZone: must be one of \"City_A\", \"City_B\", \"Forest\""},
      {"unknown environment", [](json& p) { p["gameInfo"]["environment"] = 1; }, "gameInfo.environment: must be one of"},
      {"other title's number", [](json& p) { p["title"] = 5; }, "title: is 5 in the profile of title 3"},
      {"other car", [](json& p) { p["gameInfo"]["carId"] = 4; }, "gameInfo.carId: is 4 but title 3 drives car 3"},
      {"names disagree", [](json& p) { p["gameInfo"]["gameName"] = "Other"; }, "differs from analytics.productName"},
      {"bundles disagree", [](json& p) { p["gameInfo"]["bundleId"] = "com.other"; },
       "differs from analytics.bundleIdentifier"},
      {"short salt", [](json& p) { p["identity"]["saltHex"] = "a1b2c3"; }, "identity.saltHex: must be 8 bytes"},
      {"not hex", [](json& p) { p["identity"]["pieces"][1] = "0g"; },
       "identity.pieces[1]: must be a non-empty string of hexadecimal digit pairs"},
      {"odd digits", [](json& p) { p["identity"]["saltHex"] = "a1b2c3d4e5f60718a"; }, "identity.saltHex: must be a"},
      {"two pieces", [](json& p) { p["identity"]["pieces"].erase(2); }, "identity.pieces: must be an array of 3 values"},
      {"cut elsewhere",
       [](json& p) {
         // Moves the first byte, two digits, of the third piece to the end of the first: 16, 16,
         // 16 becomes 17, 16, 15. The sum stays 48, a whole number of blocks, so the error must
         // come from the cut.
         std::string a = p["identity"]["pieces"][0], c = p["identity"]["pieces"][2];
         p["identity"]["pieces"][0] = a + c.substr(0, 2);
         p["identity"]["pieces"][2] = c.substr(2);
       },
       "identity.pieces: must be cut 16, 16, 16 bytes for a 48-byte ciphertext"},
      {"lost byte",
       [](json& p) {
         // Drops one byte from the third piece: 16 + 16 + 15 = 47, which is not a multiple of 16.
         std::string c = p["identity"]["pieces"][2];
         p["identity"]["pieces"][2] = c.substr(2);
       },
       "identity.pieces: together must be a whole number of 16-byte blocks, found 47 bytes"},
      {"identity in the clear", [](json& p) { p["gameInfo"]["s3Identity"] = "eu-west-1:x"; },
       "gameInfo.s3Identity: the identity-pool id must not be stored in the clear"},
      {"bad app key", [](json& p) { p["mediation"]["appKey"] = "12345g78"; },
       "mediation.appKey: must be eight hexadecimal characters"},
      {"out of range", [](json& p) { p["analytics"]["sampleFrequency"] = 150; },
       "analytics.sampleFrequency: must be a whole number from 0 to 100"},
      {"fraction", [](json& p) { p["analytics"]["sessionTimeout"] = 1800.5; }, "analytics.sessionTimeout: must be a whole"},
      {"not a bool", [](json& p) { p["analytics"]["dryRun"] = "yes"; }, "analytics.dryRun: must be true or false"},
      {"plain http page", [](json& p) { p["consent"]["privacyUrl"] = "http://tarmacworks.example/p"; }, "https"},
      {"not an object", [](json& p) { p = json::array({1, 2}); }, "the profile: must be a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh profile and an empty error for each case keep one edit or message from leaking into
    // the next.
    json profile = ShippedProfile(3);
    c.breakIt(profile);
    std::string error;
    EXPECT_FALSE(TitleSettings::FromJson(profile, 3, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tarmac
