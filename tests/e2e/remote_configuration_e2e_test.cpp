// The real start scene against the loopback fakes of the online services, with the
// endpoints given as `--endpoint` gives them; and with none, nothing is sent.
#include <gtest/gtest.h>

#include "ads/data_ads.h"
#include "game_base/encryptation.h"
#include "game_base/title_settings_loader.h"
#include "menus/manager_cross_promotion.h"
#include "net/loopback_fakes.h"
#include "platform/storage/preferences.h"
#include "remote/firebase_remote_config_manager.h"
#include "remote/manager_remote_configuration.h"
#include "remote/remote_services.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

using tarmac_test::FakeCloud;

// Points the fake at title 0's identity pool and bucket.
void AsTitle0(FakeCloud& cloud) {
  // The salt is set before the decryption at the end of this helper. A profile that fails to load,
  // or a salt that is refused, ends the helper here with the fake's pool id and bucket untouched.
  auto r = TitleSettingsLoader().Load(0);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(Encryptation::SetSaltBytes(r.settings->identity.saltBytes));
  // The pool id is stored in several encrypted pieces. They are joined in list order and decrypted
  // as one block, so the order of the pieces matters.
  Bytes joined;
  for (const Bytes& p : r.settings->identity.pieces) joined.insert(joined.end(), p.begin(), p.end());
  cloud.expectedPoolId =
      Encryptation::GetString(Encryptation::AES_Decrypt(joined, Encryptation::GetBytes(r.settings->identity.passPhrase.Get())).bytes);
  cloud.bucket = r.settings->gameInfo.s3Bucket;
}

// Frames run faster than real time here; the servers answer in real time.
template <typename F>
bool RealTimeUntil(ScriptedGame& game, F done) {
  // Each round sleeps at least 5 ms, so 2000 rounds give the servers at least 10 seconds before
  // the wait is given up.
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    game.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The last Step may have met the condition, so it is asked once more.
  return done();
}

// Both starts share one data directory and one fake: what the first start stores is there for the
// second, and the call counts run on across both.
TEST(RemoteConfigurationE2E, FirstStartFetchesBothDocumentsASecondStartRequestsNoFileAgain) {
  FakeCloud cloud;
  AsTitle0(cloud);
  // The values arrive as strings and are checked below in their own types: "90" as the float 90,
  // "2" as the int 2, "true" as a bool.
  cloud.configEntries = {{"ConfigJSON", R"({"simu_configure_info":[{"delay_action_phase_ads":"90","admob_consecutive_ads":"2","crosspromo_enabled":"true","crosspromo_description":"Try our trucks","crosspromo_image_id":"1"}]})"}};
  cloud.Start();
  TempDataDir data;
  {
    ScriptedGame game(data.path(), {0, true, false}, cloud.EndpointOptions());
    // Both halves are needed: the log line shows that the file was handled, and one received event
    // makes eventBodies[0] below valid to read.
    const bool done = RealTimeUntil(
        game, [&] { return cloud.events >= 1 && game.log().Contains("Archivo de configuración remoto actualizado"); });
    // On a timeout the game's whole log goes into the failure output before the ASSERT ends the
    // test.
    if (!done) {
      for (const auto& e : game.log().Entries()) ADD_FAILURE() << e.message;
    }
    ASSERT_TRUE(done);
    auto& store = engine::Preferences::Of(game.engine()).scrambled();
    EXPECT_EQ(store.GetInt("REMOTECONFIG_rp", 0), 24);
    // A missing key reads as the default "0", so this also fails when the time was never written.
    EXPECT_NE(store.GetString("REMOTECONFIG_lastRefresh", "0"), "0");
    Data_Ads* ads = game.engine().FindObjectOfType<Data_Ads>();
    ASSERT_NE(ads, nullptr);
    EXPECT_FLOAT_EQ(ads->actionPhaseDelay, 90.0f);
    EXPECT_EQ(ads->admobConsecutiveAds, 2);
    EXPECT_TRUE(FirebaseRemoteConfigManager::fetchedData.crosspromo_enabled);
    // The menus' pop-up got the same values, not only the record.
    ASSERT_NE(Manager_CrossPromotion::instance(), nullptr);
    const CrossPromoRemoteValues& popup = Manager_CrossPromotion::instance()->remotePopup();
    EXPECT_TRUE(popup.crosspromo_enabled);
    EXPECT_EQ(popup.crosspromo_description, "Try our trucks");
    EXPECT_EQ(popup.crosspromo_image_id, 1);
    EXPECT_EQ(cloud.signatureErrors, 0);
    EXPECT_EQ(cloud.shapeErrors, 0);
    EXPECT_NE(cloud.eventBodies[0].find("remote_config_status"), std::string::npos);
  }
  EXPECT_EQ(cloud.s3Calls, 1);
  {
    ScriptedGame game(data.path(), {0, true, false}, cloud.EndpointOptions());
    game.Step(120);
    EXPECT_FALSE(game.log().Contains("Archivo de configuración remoto actualizado"));
  }
  EXPECT_EQ(cloud.s3Calls, 1) << "within 24 h the file is not requested again";
}

TEST(RemoteConfigurationE2E, WithNoEndpointsNothingIsSentAndOneLineSaysSo) {
  TempDataDir data;
  ScriptedGame game(data.path(), {0, true, false});
  game.Step(120);
  EXPECT_EQ(game.log().CountExact(RemoteServices::OFF_LINE), 1);
  EXPECT_TRUE(game.log().Contains("FIREBASE_JSON_PARSED -->  promoMenuID:-1"));
  Data_Ads* ads = game.engine().FindObjectOfType<Data_Ads>();
  ASSERT_NE(ads, nullptr);
  // Compare the 90 of the fetching test: 165 is the delay when no remote value comes in.
  EXPECT_FLOAT_EQ(ads->actionPhaseDelay, 165.0f);
}

TEST(RemoteConfigurationE2E, PlainHttpToAnotherHostIsRefusedWithoutQuotingTheAddress) {
  TempDataDir data;
  // The first address fails on its host, the second on its scheme. The query text in the first is
  // there to be searched for in the log afterwards.
  ScriptedGame game(data.path(), {0, true, false}, {"s3=http://example.com/?key=SECRETKEY", "cognito=ftp://x"});
  game.Step(5);
  EXPECT_EQ(game.log().CountExact("Endpoint s3 ignored: plain http is accepted for loopback hosts only"), 1);
  EXPECT_EQ(game.log().CountExact("Endpoint cognito ignored: not an absolute http(s) address"), 1);
  EXPECT_FALSE(game.log().Contains("SECRETKEY"));
  // With both refused no endpoint is left, so the game reports itself off just as when none was
  // given.
  EXPECT_EQ(game.log().CountExact(RemoteServices::OFF_LINE), 1);
}

}  // namespace
}  // namespace tarmac::e2e
