// Mutated inputs for the two document parsers and the cloud answer parsers: none may
// crash, and in a document every key falls back on its own. TARMAC_FUZZ_COUNT sets the
// number of inputs per parser (CI runs the default; 10000 or more for a long run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "ads/data_ads.h"
#include "game_base/promo_target.h"
#include "platform/net/cognito_client.h"
#include "platform/net/remote_config_client.h"
#include "platform/net/s3_client.h"
#include "platform/net/safe_json.h"
#include "remote/firebase_remote_config_manager.h"
#include "remote/manager_remote_configuration.h"
#include "remote/remote_config_data.h"
#include "support/test_engine.h"

namespace tarmac::testing {
namespace {

// atoi gives 0 for text that is not a number, so an unset, unreadable, zero or negative setting
// ends in the default of 1500.
int FuzzCount() {
  const char* env = std::getenv("TARMAC_FUZZ_COUNT");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 1500;
}

// Byte flips, inserts, deletes, cut-offs and splices of JSON-ish tokens.
std::string Mutate(std::string s, std::mt19937& rng) {
  // The tokens aim at weak spots of parsers: unbalanced brackets, numbers beyond a double or 32
  // bits, an escaped null character, a byte that is not valid UTF-8, and real key names that
  // produce duplicates.
  static const char* tokens[] = {"{", "}", "[", "]", "\"", ":", ",", "null", "true", "-1", "1e999", "\\u0000",
                                 "\"simu_configure_info\"", "\"rp\"", "4294967297", "\xff", "\"promoMenu\"", "0.5"};
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    // The position may equal the length, so inserts can append. Overwriting and erasing need an
    // existing character and check for that themselves.
    const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 5) {
      case 0: if (!s.empty() && at < s.size()) s[at] = static_cast<char>(rng()); break;
      case 1: s.insert(at, tokens[rng() % (sizeof tokens / sizeof *tokens)]); break;
      case 2: if (at < s.size()) s.erase(at, 1 + rng() % 8); break;
      // A cut at 0 empties the text, and the edits that follow must cope with that.
      case 3: s = s.substr(0, at); break;
      // Copies up to 15 characters from half the position, for example from 5 when inserting at
      // 10. Half the position is within the text, so substr cannot throw.
      case 4: s.insert(at, s.substr(at / 2, rng() % 16)); break;
    }
  }
  return s;
}

// Gives the parsers a target to write to. The ids themselves are not checked here.
struct NullPromos : PromoTarget {
  void SetPromoMenuID(int) override {}
  void SetPromoPauseID(int) override {}
};

// Each round mutates one valid sample per parser and checks only what must hold for whatever input
// comes out. The last part then checks exact values for a document with one bad key.
TEST(RemoteParsersFuzz, DocumentsAndAnswersNeverCrashAndKeysFallBackOnTheirOwn) {
  // The fixed seed repeats the same sequence of inputs, so a failure can be reproduced with the
  // same count.
  std::mt19937 rng(20261225);
  const int n = FuzzCount();
  engine::testing::TestEngine t;
  engine::Log::SetConsoleEnabled(false);
  NullPromos promos;
  PromoTarget::SetFinder([&] { return &promos; });
  Data_Ads* ads = t.Create("ads")->AddComponent<Data_Ads>();
  auto* fb = t.Create("fb")->AddComponent<FirebaseRemoteConfigManager>();

  const std::string file = R"({"rp": 24, "promoMenu": 3, "promoPause": 1, "adsTime": 5})";
  const std::string doc =
      R"({"simu_configure_info":[{"promo_menu":"2","promo_pause":"1","delay_regular_ads":"10.5","delay_action_phase_ads":"90",)"
      R"("mediation_consecutive_ads":"2","admob_consecutive_ads":"2","mediation_is_first":"false","crosspromo_enabled":"true",)"
      R"("crosspromo_constantly_show":"false","crosspromo_image_id":"3","crosspromo_link":"l","crosspromo_description":"d"}]})";
  const std::string cognito = R"({"IdentityId":"eu-west-1:x","Credentials":{"AccessKeyId":"A","SecretKey":"S","SessionToken":"T","Expiration":1.9e9}})";
  const std::string s3error = "<Error><Code>AccessDenied</Code><Message>m</Message></Error>";
  const std::string rc = R"({"entries":{"ConfigJSON":"{}"},"state":"UPDATE","templateVersion":"3"})";

  for (int i = 0; i < n; ++i) {
    const std::string f = Mutate(file, rng);
    const nlohmann::json j = engine::net::ParseJsonOrDiscard(f);
    // The key parsers take null for a document that is not an object, which includes text that
    // failed to parse.
    const nlohmann::json* map = j.is_object() ? &j : nullptr;
    const int rp = Manager_RemoteConfiguration::ParseRefreshPeriod(map);
    ASSERT_TRUE(rp >= 0 && rp <= 720) << f;
    Manager_RemoteConfiguration::ParsePromoMenuID(map);
    Manager_RemoteConfiguration::ParsePromoPauseID(map);
    Manager_RemoteConfiguration::ParseAdsOffsetTime(map);

    fb->defaultEconomyJSON = Mutate(doc, rng);
    fb->ParseJSON();
    // The component is reused over the rounds, so this also shows that a rejected value does not
    // replace the good one already in force.
    ASSERT_TRUE(std::isfinite(ads->regularAdsDelay) && ads->regularAdsDelay >= 0) << fb->defaultEconomyJSON;
    ASSERT_TRUE(std::isfinite(ads->actionPhaseDelay) && ads->actionPhaseDelay >= 0);
    ASSERT_GE(ads->mediationConsecutiveAds, 0);
    ASSERT_GE(ads->admobConsecutiveAds, 0);

    // Runs the answer parsers with a success and an error status. The S3 part swaps them, so its
    // error sample is first read as a 403 and then as the content of a file.
    for (long status : {200L, 400L}) {
      engine::net::HttpResponse r{status, Mutate(cognito, rng), "", ""};
      const auto c = engine::net::CognitoClient::ParseCredentials(r);
      if (c.ok()) {
        // An answer reported as good must carry complete credentials, even after mutation.
        ASSERT_TRUE(c.credentials.ok());
      }
      (void)engine::net::CognitoClient::ParseGetId(r);
      r.body = Mutate(s3error, rng);
      r.status = status == 200 ? 403 : 200;
      const auto o = engine::net::S3Client::ParseGetObject(r);
      // For a file the status alone decides, since any body is acceptable content at this level.
      ASSERT_EQ(o.ok(), r.status == 200);
      r.body = Mutate(rc, rng);
      (void)engine::net::RemoteConfigClient::ParseFetchAnswer(r);
    }
    // Without this the captured log would grow with the number of rounds.
    t.log.Clear();
  }
  // One bad key among good ones: only that key falls back.
  fb->defaultEconomyJSON = R"({"simu_configure_info":[{"promo_menu":"x","delay_regular_ads":"7","mediation_is_first":"false"}]})";
  fb->ParseJSON();
  // 7 and false differ from the fallbacks 10 and true, so both keys were really read beside the
  // bad promo_menu.
  EXPECT_FLOAT_EQ(ads->regularAdsDelay, 7.0f);
  EXPECT_FALSE(ads->mediationIsFirst);
  PromoTarget::SetFinder({});
}

}  // namespace
}  // namespace tarmac::testing
