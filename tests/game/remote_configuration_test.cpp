// The remote configuration file, the remote-config service client and the hidden identity,
// on a fresh data folder, with the loopback fakes where a server is needed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ads/data_ads.h"
#include "app/game_install.h"
#include "game_base/consent.h"
#include "game_base/promo_target.h"
#include "game_base/title_settings.h"
#include "game_base/title_settings_loader.h"
#include "net/loopback_fakes.h"
#include "platform/net/net_service.h"
#include "remote/car_mixer.h"
#include "remote/config_remote_configuration.h"
#include "remote/depot_info.h"
#include "remote/firebase_remote_config_manager.h"
#include "remote/manager_remote_configuration.h"
#include "remote/remote_services.h"
#include "remote/remote_value_parser.h"
#include "remote/truck_info.h"
#include "remote/utc_ticks.h"
#include "scene_flow_fixture.h"

namespace tarmac::testing {
namespace {

using engine::LogLevel;
using tarmac_test::FakeCloud;

// Records the ids the managers hand out. The start value -99 differs from the fallback id -1, so
// an id that was never set can be told from one that fell back.
struct FakePromos : PromoTarget {
  int menu = -99, pause = -99, calls = 0;
  void SetPromoMenuID(int id) override { menu = id, ++calls; }
  void SetPromoPauseID(int id) override { pause = id, ++calls; }
};

const Bytes kSalt = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr const char* kPhrase = "a pass phrase for tests";

// One run of the game's remote managers on a data folder (a second RemoteRun on the same
// folder is the next start). The identity pieces hold FakeCloud::POOL_ID.
struct RemoteRun {
  // Builds the scene up to the point where a manager can be added, but leaves that to
  // StartManager, so a test can first change the promotions, the settings or the clock. The salt,
  // the three cars and the truck with its pass phrase have to be in place before Encrypt runs at
  // the end.
  explicit RemoteRun(const std::string& dir, std::vector<std::string> endpoints = {}, bool dev = false) {
    t->app().SetPersistentDataPath(dir);
    t->app().SetDevelopmentBuild(dev);
    RegisterGameComponents(t->registry());
    // An endpoint is written as "name=url", for example "s3=" followed by the address of the fake,
    // and is registered under its name.
    for (const std::string& e : endpoints) {
      std::string name, url;
      engine::net::NetService::SplitEndpoint(e, name, url);
      engine::net::NetService::Of(t.engine()).SetEndpoint(name, url);
    }
    PromoTarget::SetFinder([this] { return &promos; });
    Encryptation::SetSaltBytes(kSalt);
    engine::GameObject* ads = t.Create("Manager_Ads");
    dataAds = ads->AddComponent<Data_Ads>();
    go = t.Create("Manager_RemoteConfiguration");
    config = go->AddComponent<Config_RemoteConfiguration>();
    config->BUCKET_NAME.Set("tarmac-bucket");
    depot = go->AddComponent<DepotInfo>();
    // The encrypted identity is cut into three pieces, and each car's CarMixer holds one of them.
    for (auto* ref : {&depot->coche1, &depot->coche2, &depot->coche3}) {
      engine::GameObject* c = t.Create("Coche");
      c->AddComponent<CarMixer>();
      *ref = c;
    }
    engine::GameObject* truck = t.Create("Truck");
    truck->AddComponent<TruckInfo>()->truckName.Set(kPhrase);
    depot->truck1 = truck;
    std::string error;
    EXPECT_TRUE(depot->Encrypt(FakeCloud::POOL_ID, error)) << error;
  }
  // The finder holds a pointer to this object. Clearing it here, before the members are destroyed,
  // keeps later lookups from reaching a dead promos.
  ~RemoteRun() { PromoTarget::SetFinder({}); }
  // The single step lets the manager's start-up take effect, so a test can check its results as
  // soon as this returns.
  Manager_RemoteConfiguration* StartManager() {
    manager = go->AddComponent<Manager_RemoteConfiguration>();
    t.Step();
    return manager;
  }
  // Game seconds, with the fakes' answers drained as they come.
  void Seconds(double s) {
    // Small steps with a short real pause give the loopback answers time to arrive between frames.
    // Seconds(61) is about 1220 steps of 0.05 and takes at least 2.4 real seconds.
    for (double done = 0; done < s; done += 0.05) {
      t.Step(1, 0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Polls a condition and steps one frame between polls. The limit counts real pauses, not game
  // time: 20000 / 5 gives 4000 rounds of 5 ms. A timeout returns false, so callers wrap it in
  // ASSERT_TRUE.
  template <typename F>
  bool Until(F f, int ms = 20000) {
    for (int i = 0; i < ms / 5; ++i) {
      if (f()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      t.Step();
    }
    // One last check, because the step that ended the loop may have met the condition.
    return f();
  }
  // Declared first and therefore destroyed last, after promos. The raw pointers below refer to
  // objects made through this engine and are not owned here.
  engine::testing::TestEngine t;
  FakePromos promos;
  engine::GameObject* go = nullptr;
  Config_RemoteConfiguration* config = nullptr;
  DepotInfo* depot = nullptr;
  Data_Ads* dataAds = nullptr;
  Manager_RemoteConfiguration* manager = nullptr;
};

// Names just the identity service and the file store, so the remote-config service stays without
// an address in these runs.
std::vector<std::string> CloudEndpoints(const FakeCloud& c) { return {"cognito=" + c.Cognito(), "s3=" + c.S3()}; }

// Walks tables of texts through the three parsers. Integers may have outer spaces and a sign, but
// no fraction and no gap after the sign. The limit is that of a 32-bit int: 2147483647 passes and
// 2147483648 is refused.
TEST(RemoteValueParser, IntegerDecimalAndBooleanRulesInTheInvariantFormat) {
  struct IntCase { const char* text; bool ok; int value; };
  for (const IntCase& c : std::vector<IntCase>{{" 42 ", true, 42}, {"-7", true, -7}, {"+3", true, 3},
                                              {"2147483647", true, 2147483647}, {"2147483648", false, 0},
                                              {"abc", false, 0}, {"4.0", false, 0}, {"", false, 0}, {"- 1", false, 0}}) {
    int v = 0;
    std::string why;
    EXPECT_EQ(RemoteValueParser::ParseInt(c.text, v, why), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    } else {
      // A refusal has to come with a reason.
      EXPECT_FALSE(why.empty());
    }
  }
  struct DecCase { const char* text; bool ok; float value; };
  // The point is the decimal mark and the comma only groups thousands: "12,345.5" gives 12345.5,
  // while "10,5" and "1,0000" are refused because the group after the comma is not three digits.
  // "1e999" does not fit a float, and "nan" is refused as well.
  for (const DecCase& c : std::vector<DecCase>{{"10.5", true, 10.5f}, {"165", true, 165.0f}, {"1,000", true, 1000.0f},
                                              {"-2.5e1", true, -25.0f}, {" 90 ", true, 90.0f}, {"10,5", false, 0},
                                              {"1e999", false, 0}, {"1,0000", false, 0}, {"12,345.5", true, 12345.5f}, {"nan", false, 0}, {"", false, 0}, {",1", false, 0}}) {
    float v = 0;
    std::string why;
    EXPECT_EQ(RemoteValueParser::ParseDecimal(c.text, v, why), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
  // Letter case and outer spaces do not matter, but words or digits with a similar meaning, such
  // as "yes" and "1", are refused.
  for (auto [text, ok, value] : std::vector<std::tuple<const char*, bool, bool>>{
           {"TRUE", true, true}, {" false ", true, false}, {"yes", false, false}, {"1", false, false}}) {
    bool v = false;
    std::string why;
    EXPECT_EQ(RemoteValueParser::ParseBool(text, v, why), ok) << text;
    if (ok) {
      EXPECT_EQ(v, value);
    }
  }
}

// Ticks are units of 100 ns counted from the start of year 1. The Unix epoch lies at
// 621355968000000000, and 1767225600 s add 17672256000000000, which gives the 639028224000000000
// expected below.
TEST(UtcTicks, StoredTextKeepsTheKindBitsAndReadsBack) {
  const auto t = std::chrono::system_clock::from_time_t(1767225600);  // 2026-01-01 00:00:00 UTC
  const std::int64_t ticks = UtcTicks::FromTimePoint(t);
  EXPECT_EQ(ticks, 639028224000000000);
  const std::string text = UtcTicks::ToText(t);
  // The stored number is the ticks with bit 62 set as the kind mark. Ticks of this size lie below
  // 2^62, so the result is still a positive 64-bit value and ParseText can take the mark off
  // without loss.
  EXPECT_EQ(std::stoll(text), static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | (1ull << 62)));
  EXPECT_EQ(UtcTicks::ParseText(text), ticks);
  // "0" is a valid text and not a failure: it is what the last refresh holds before a first
  // refresh.
  EXPECT_EQ(UtcTicks::ParseText("0"), 0);
  EXPECT_FALSE(UtcTicks::ParseText("yesterday").has_value());
}

TEST(DepotInfo, SplitJoinEncryptDecryptAndAWrongPassPhraseIsAFailure) {
  FreshDataDir data;
  RemoteRun run(data.path());
  DepotInfo& d = *run.depot;
  // The first two pieces get a third of the length, rounded down, and the last one takes the rest:
  // 48 splits into 16, 16, 16 and 64 into 21, 21, 22.
  for (auto [n, a, c] : std::vector<std::tuple<int, int, int>>{{48, 16, 16}, {64, 21, 22}}) {
    Bytes b(static_cast<std::size_t>(n));
    // Multiples of 7 modulo 256 do not repeat within 64 bytes, so swapped or doubled pieces would
    // show up in Join.
    for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
    d.Split(b);
    EXPECT_EQ(d.split, a);
    EXPECT_EQ(d.lenght, n);
    EXPECT_EQ(d.coche3->GetComponent<CarMixer>()->carName.size(), static_cast<std::size_t>(c));
    EXPECT_EQ(d.Join(), b);
  }
  std::string error;
  ASSERT_TRUE(d.Encrypt(FakeCloud::POOL_ID, error));
  const Bytes first = d.Join();
  ASSERT_TRUE(d.Encrypt(FakeCloud::POOL_ID, error));
  EXPECT_EQ(d.Join(), first) << "fixed salt, IV from the pass phrase";
  EXPECT_EQ(d.Decrypt().text, FakeCloud::POOL_ID);
  // Wrong pass phrases: a padding failure or, about 1 in 256, noise; either way a failure.
  int failures = 0;
  // Salt and phrases are fixed, so each run meets the same 300 cases. When the padding happens to
  // fit, the decrypted noise must still be refused.
  for (int i = 0; i < 300; ++i) {
    d.truck1->GetComponent<TruckInfo>()->truckName.Set("wrong " + std::to_string(i));
    const DepotInfo::Result r = d.Decrypt();
    failures += r.ok() ? 0 : 1;
    // The error text must not reveal the pass phrase that was tried.
    EXPECT_EQ(r.error.find("wrong " + std::to_string(i)), std::string::npos);
  }
  EXPECT_EQ(failures, 300);
  // The pass phrase on a child of truck1 serves both directions.
  engine::GameObject* holder = run.t.Create("Truck2");
  engine::GameObject* child = run.t.Create("Phrase");
  child->transform().SetParent(&holder->transform());
  child->AddComponent<TruckInfo>()->truckName.Set(kPhrase);
  d.truck1 = holder;
  ASSERT_TRUE(d.Encrypt("eu-west-1:aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee", error));
  EXPECT_EQ(d.Decrypt().text, "eu-west-1:aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
}

// Takes the shipped profiles through decryption without a DepotInfo object in a scene, so a title
// whose salt, pieces and pass phrase do not belong together is caught here.
TEST(DepotInfo, EveryShippedTitlesPiecesDecryptToAPoolId) {
  TitleSettingsLoader loader;
  for (int n = 0; n < TitleSettingsLoader::TITLE_COUNT; ++n) {
    auto r = loader.Load(n);
    ASSERT_TRUE(r.ok()) << r.error;
    // The salt is shared state and comes from the title's own profile, so it has to be set again
    // before each decryption.
    ASSERT_TRUE(Encryptation::SetSaltBytes(r.settings->identity.saltBytes));
    Bytes joined;
    // The pieces must be joined in their stored order, since they are cuts of one ciphertext.
    for (const Bytes& p : r.settings->identity.pieces) joined.insert(joined.end(), p.begin(), p.end());
    const CryptoResult plain = Encryptation::AES_Decrypt(joined, Encryptation::GetBytes(r.settings->identity.passPhrase.Get()));
    ASSERT_TRUE(plain.ok()) << "title " << n;
    EXPECT_TRUE(DepotInfo::IsIdentityPoolId(Encryptation::GetString(plain.bytes))) << "title " << n;
  }
}

// Calls the decision directly with a frozen clock, so the edge of the 48 hours can be tested
// exactly.
TEST(ManagerRemoteConfiguration, IsTimeToRefreshEdges) {
  FreshDataDir data;
  RemoteRun run(data.path());
  Manager_RemoteConfiguration* m = run.go->AddComponent<Manager_RemoteConfiguration>();
  const auto now = std::chrono::system_clock::from_time_t(1800000000);
  // The clock is a static hook. It is set back to the system clock below, because a frozen time
  // would otherwise carry over into later tests.
  Manager_RemoteConfiguration::clock() = [now] { return now; };
  using std::chrono::minutes;
  struct Case { const char* name; std::string last; bool due; };
  // The period must be exceeded: exactly 48 hours is not yet due, six minutes more (48.1 h) is. A
  // last refresh in the future counts as due, otherwise a clock that was moved back could block
  // refreshes for a long time. An unreadable time counts as due too.
  const std::vector<Case> cases = {
      {"first start", "0", true},
      {"48.0 h", UtcTicks::ToText(now - minutes(48 * 60)), false},
      {"48.1 h", UtcTicks::ToText(now - minutes(48 * 60 + 6)), true},
      {"clock moved back", UtcTicks::ToText(now + minutes(60)), true},
      {"unreadable", "garbage", true},
  };
  for (const Case& c : cases) {
    run.config->setLastRefresh(c.last);
    run.t.log.Clear();
    EXPECT_EQ(m->IsTimeToRefresh(), c.due) << c.name;
    EXPECT_TRUE(run.t.log.Contains("RemoteConfiguration. Hora local. Tenian que pasar como minimo 48 horas y han pasado"));
  }
  Manager_RemoteConfiguration::clock() = [] { return std::chrono::system_clock::now(); };
  // The name follows the build flag at the time of the call, so the same manager gives the other
  // name once the flag changes.
  EXPECT_EQ(m->ConfigFileName(), "gameconfig.json");
  run.t->app().SetDevelopmentBuild(true);
  EXPECT_EQ(m->ConfigFileName(), "gameconfig_DEV.json");
}

// First the refresh period alone, then a whole file in which some keys are missing.
TEST(ManagerRemoteConfiguration, PerKeyRulesOfTheFile) {
  FreshDataDir data;
  RemoteRun run(data.path());
  struct Case { const char* file; int rp; bool rpError; };
  // Whole numbers are limited to 0 to 720 hours without an error line, while a wrong type or a
  // missing key logs an error and gives 48. The two large numbers guard against narrowing before
  // the limit is applied: 4294967297 is 2^32 + 1 and would become 1 in 32 bits, and
  // 18446744073709551615 would become -1 as a signed value.
  const std::vector<Case> cases = {
      {R"({"rp": 1000})", 720, false},      {R"({"rp": -5})", 0, false},
      {R"({"rp": "24"})", 48, true},        {R"({"rp": 48.0})", 48, true},
      {R"({"rp": 4294967297})", 720, false}, {R"({"rp": 18446744073709551615})", 720, false},
      {R"([1, 2])", 48, true},              {R"({})", 48, true},
  };
  for (const Case& c : cases) {
    run.t.log.Clear();
    const nlohmann::json j = nlohmann::json::parse(c.file);
    // A null pointer stands for a document that is not an object, such as the array case.
    EXPECT_EQ(Manager_RemoteConfiguration::ParseRefreshPeriod(j.is_object() ? &j : nullptr), c.rp) << c.file;
    EXPECT_EQ(run.t.log.Contains("Error al parsear el parametro Config_RemoteConfiguration.KEY_REFRESH_PERIOD"), c.rpError)
        << c.file;
  }
  Manager_RemoteConfiguration* m = run.go->AddComponent<Manager_RemoteConfiguration>();
  run.t.log.Clear();
  // The text comes back unchanged. The missing promoPause falls back to -1 and logs one line,
  // without touching the good promoMenu beside it.
  EXPECT_EQ(m->OnConfigurationFileReceived(R"({"rp": 24, "promoMenu": 3})"), R"({"rp": 24, "promoMenu": 3})");
  EXPECT_EQ(run.config->refreshPeriod(), 24);
  EXPECT_EQ(run.promos.menu, 3);
  EXPECT_EQ(run.promos.pause, -1);
  EXPECT_EQ(run.t.log.CountContaining("Error al parsear el parametro Config_RemoteConfiguration.KEY_PROMO"), 1);
  EXPECT_EQ(run.t.log.CountContaining("Config_RemoteConfiguration.FALLBACK_ADS_OFFSET_TIME"), 1);
  EXPECT_TRUE(m->configurationReceivedSucessful);
  // Missing keys do not make the file a failure: the refresh time is still stored, so the next
  // start counts from it.
  EXPECT_NE(run.config->lastRefresh(), "0");
}

TEST(ManagerRemoteConfiguration, WithNoEndpointsNothingIsSentOneLineSaysSoAndTheFallbacksApply) {
  FreshDataDir data;
  RemoteRun run(data.path());
  // An id other than -1, so that the fallback written at start-up is visible.
  run.promos.menu = 5;
  run.StartManager();
  EXPECT_EQ(run.t.log.CountExact(RemoteServices::OFF_LINE), 1);
  EXPECT_EQ(run.promos.menu, -1);
  EXPECT_EQ(run.promos.pause, -1);
  EXPECT_EQ(run.config->refreshPeriod(), 48);
  // Goes past the one-minute mark at which a failed fetch would be tried a second time. With no
  // service configured there is nothing to repeat.
  run.Seconds(61);
  EXPECT_EQ(run.t.log.CountContaining("Segunda comprobacion"), 0);
  // The refresh time stays unset, so a later start is still due.
  EXPECT_EQ(run.config->lastRefresh(), "0");
  EXPECT_EQ(engine::net::NetService::Of(run.t.engine()).http().inFlight(), 0);
}

// Two runs share one data folder and one fake cloud. The first stores the refresh time and the
// period of 24 hours taken from the file, and the second reads both and stays quiet. The cloud
// lives outside both scopes so that its call counters span the two starts.
TEST(ManagerRemoteConfiguration, FirstStartFetchesAndAppliesTheFileASecondStartWithin24HoursRequestsNothing) {
  FakeCloud cloud;
  cloud.Start();
  FreshDataDir data;
  {
    RemoteRun run(data.path(), CloudEndpoints(cloud));
    run.promos.menu = 7;
    run.StartManager();
    EXPECT_EQ(run.promos.menu, 7) << "a promotion chosen earlier stays while the file is on its way";
    ASSERT_TRUE(run.Until([&] { return run.manager->configurationReceivedSucessful; }));
    EXPECT_EQ(run.config->refreshPeriod(), 24);
    EXPECT_EQ(run.promos.menu, 3);
    EXPECT_EQ(run.promos.pause, -1);
    EXPECT_EQ(cloud.signatureErrors, 0);
    // A success must also cancel the second check that is due after a minute.
    run.Seconds(61);
    EXPECT_EQ(run.t.log.CountContaining("Segunda comprobacion"), 0);
    // Searches the whole log of a successful run for the credentials, the identity and the pass
    // phrase, none of which may be written there.
    for (const char* secret : {FakeCloud::SECRET, FakeCloud::TOKEN, FakeCloud::IDENTITY, FakeCloud::POOL_ID, kPhrase})
      for (const auto& e : run.t.log.Entries()) EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
  }
  EXPECT_EQ(cloud.s3Calls, 1);
  {
    RemoteRun run(data.path(), CloudEndpoints(cloud));
    run.StartManager();
    // Leaves time for a wrongly sent request to reach the fake before the counters are compared.
    run.Seconds(2);
    EXPECT_FALSE(run.t.log.Contains("Archivo de configuración remoto actualizado"));
  }
  EXPECT_EQ(cloud.s3Calls, 1);
  EXPECT_EQ(cloud.getIdCalls, 1);
}

// The first failure leaves the earlier promotion alone, because a second attempt is still to come
// after a minute. Once that fails too, the fallback ids apply and nothing more is sent until the
// next start.
TEST(ManagerRemoteConfiguration, EveryBadAnswerEndsInTheFallbackWithOneLineAndOneSecondAttempt) {
  struct Case { const char* name; FakeCloud::S3Mode mode; const char* line; };
  // Covers error answers with a service code, a body that is not the expected JSON, and a body
  // over the limit of 1048576 bytes (1 MiB), which must be refused for its size.
  const std::vector<Case> cases = {
      {"403 XML", FakeCloud::S3Mode::Xml403, "S3: HTTP 403 AccessDenied"},
      {"500", FakeCloud::S3Mode::Status500, "S3: HTTP 500 InternalError"},
      {"captive portal", FakeCloud::S3Mode::NotJson, "the file is not a JSON object"},
      {"1 GiB", FakeCloud::S3Mode::HugeBody, "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCloud cloud;
    cloud.s3Mode = c.mode;
    cloud.Start();
    FreshDataDir data;
    RemoteRun run(data.path(), CloudEndpoints(cloud));
    run.promos.menu = 7;
    run.StartManager();
    ASSERT_TRUE(run.Until([&] { return run.t.log.Contains(c.line); }));
    EXPECT_EQ(run.t.log.CountContaining(c.line), 1);
    EXPECT_EQ(run.promos.menu, 7);
    run.Seconds(61);
    // Game time has already reached the second attempt, but its answer arrives in real time, so
    // the second log line is waited for.
    ASSERT_TRUE(run.Until([&] { return run.t.log.CountContaining(c.line) == 2; }));
    EXPECT_EQ(run.t.log.CountContaining("RemoteConfig. Segunda comprobacion"), 1);
    EXPECT_EQ(run.promos.menu, -1) << "no file arrived: the fallback ids apply";
    EXPECT_EQ(run.config->lastRefresh(), "0") << "the next start tries again";
    run.Seconds(61);
    EXPECT_EQ(cloud.s3Calls, 2) << "no third attempt";
  }
}

// ---- the remote-config service client

struct ServiceRun : RemoteRun {
  // Consent is stored before a test adds the manager, because its initialisation waits without it.
  // The object is created empty, so each test decides when the component starts.
  ServiceRun(const std::string& dir, std::vector<std::string> endpoints) : RemoteRun(dir, std::move(endpoints)) {
    Consent::SetAccepted(t.engine(), true);
    fb = t.Create("FirebaseRemoteConfigManager");
  }
  // Numbers and booleans are held as text, which is why the values go through RemoteValueParser.
  // The settings sit in the first object of an array.
  static constexpr const char* kDefaultDoc =
      R"({"simu_configure_info":[{"promo_menu":"-1","promo_pause":"-1","delay_regular_ads":"10","delay_action_phase_ads":"165","mediation_consecutive_ads":"1","admob_consecutive_ads":"3","mediation_is_first":"true"}]})";
  engine::GameObject* fb = nullptr;
};

// Wraps a list of fields into the document form the manager reads: "promo_menu":"2" becomes
// {"simu_configure_info":[{"promo_menu":"2"}]}. The fields are inserted as they are, so they must
// already be valid JSON.
std::string Doc(const std::string& fields) { return R"({"simu_configure_info":[{)" + fields + "}]}"; }

// Feeds three documents to ParseJSON in turn. The order matters, because the later parts check
// which values of the earlier ones are still in force.
TEST(FirebaseRemoteConfigManager, ParseJsonRulesFallbacksAndTheAdsBounds) {
  FreshDataDir data;
  RemoteRun run(data.path());
  auto* m = run.t.Create("fb")->AddComponent<FirebaseRemoteConfigManager>();  // no consent stored: Init waits
  // The fetched data is static, so values left by another test are cleared first.
  FirebaseRemoteConfigManager::fetchedData = {};
  m->defaultEconomyJSON = Doc(R"("promo_menu":"abc","promo_pause":" 2 ","delay_regular_ads":"10.5","delay_action_phase_ads":"90",)"
                              R"("mediation_consecutive_ads":"2","admob_consecutive_ads":"2","mediation_is_first":"yes",)"
                              R"("crosspromo_enabled":"TRUE","crosspromo_image_id":"4","crosspromo_link":"https://x","crosspromo_description":"d")");
  int raised = 0;
  // The event is static as well. The address of the counter serves as the owner key, and the
  // handler is removed at the end because it refers to a local variable.
  FirebaseRemoteConfigManager::OnRemoteFileRead.Add([&](const FirebaseData&) { ++raised; }, &raised);
  m->ParseJSON();
  EXPECT_EQ(run.promos.menu, -1);
  EXPECT_EQ(run.promos.pause, 2);
  EXPECT_FLOAT_EQ(run.dataAds->regularAdsDelay, 10.5f) << "invariant format on every device";
  EXPECT_FLOAT_EQ(run.dataAds->actionPhaseDelay, 90.0f);
  EXPECT_EQ(run.dataAds->mediationConsecutiveAds, 2);
  EXPECT_EQ(run.dataAds->admobConsecutiveAds, 2);
  EXPECT_TRUE(run.dataAds->mediationIsFirst) << "\"yes\" falls back to true";
  EXPECT_EQ(run.t.log.CountContaining("Error al parsear el parametro promo_menu"), 1);
  EXPECT_EQ(run.t.log.CountContaining("Error al parsear el parametro mediation_is_first"), 1);
  EXPECT_TRUE(run.t.log.Contains("FIREBASE_JSON_PARSED -->  promoMenuID:-1 promoPauseID:2 regularAdsDelay:10.5 "
                                 "actionPhaseAdsDelay:90 mediationConsecutiveAds:2 admobConsecutiveAds:2 mediationIsFirst:True"));
  EXPECT_TRUE(FirebaseRemoteConfigManager::fetchedData.crosspromo_enabled);
  EXPECT_EQ(FirebaseRemoteConfigManager::fetchedData.crosspromo_image_id, 4);
  EXPECT_EQ(FirebaseRemoteConfigManager::fetchedData.crosspromo_link, "https://x");
  EXPECT_EQ(raised, 1);

  // Not JSON: every ads value and both ids fall back, the pop-up values stay, no event.
  run.dataAds->regularAdsDelay = 1;
  m->defaultEconomyJSON = "not json";
  run.t.log.Clear();
  m->ParseJSON();
  EXPECT_TRUE(run.t.log.Contains("Formato de JSON incorrecto"));
  // The document held by the manager is itself the broken one, so 10 and 165 can only come from
  // fallbacks in the code.
  EXPECT_FLOAT_EQ(run.dataAds->regularAdsDelay, 10.0f);
  EXPECT_FLOAT_EQ(run.dataAds->actionPhaseDelay, 165.0f);
  EXPECT_EQ(run.promos.pause, -1);
  EXPECT_TRUE(FirebaseRemoteConfigManager::fetchedData.crosspromo_enabled);
  EXPECT_EQ(raised, 1);

  // Negative and non-finite delays are ignored with a warning: the value in force stays.
  run.dataAds->regularAdsDelay = 12;
  // Both values parse as numbers, so this is the range check and not the parser's refusal. That is
  // the difference in outcome: text that cannot be parsed gives the fallback, a negative number
  // leaves the old value.
  m->defaultEconomyJSON = Doc(R"("delay_regular_ads":"-3","mediation_consecutive_ads":"-1")");
  run.t.log.Clear();
  m->ParseJSON();
  EXPECT_FLOAT_EQ(run.dataAds->regularAdsDelay, 12.0f);
  EXPECT_EQ(run.dataAds->mediationConsecutiveAds, 1) << "the value in force (the fallback above) stays";
  EXPECT_EQ(run.t.log.CountContaining("Remote ads value delay_regular_ads ignored"), 1);
  FirebaseRemoteConfigManager::OnRemoteFileRead.RemoveOwner(&raised);
}

// These are the two services the Firebase manager talks to: one for the document, one for the
// status event.
std::vector<std::string> ServiceEndpoints(const FakeCloud& c) {
  return {"remote-config=" + c.RemoteConfig(), "analytics=" + c.Analytics()};
}

TEST(FirebaseRemoteConfigManager, SuccessSetsDataAdsAndFetchedDataAndSendsTheStatusEventOnce) {
  FakeCloud cloud;
  // The entry's value is a text that itself holds JSON, so the document is parsed separately from
  // the answer that carries it.
  cloud.configEntries = {{"ConfigJSON", Doc(R"("promo_menu":"2","delay_action_phase_ads":"90","crosspromo_enabled":"true")")}};
  cloud.Start();
  FreshDataDir data;
  ServiceRun run(data.path(), ServiceEndpoints(cloud));
  auto* m = run.fb->AddComponent<FirebaseRemoteConfigManager>();
  m->defaultEconomyJSON = ServiceRun::kDefaultDoc;
  ASSERT_TRUE(run.Until([&] { return m->firebaseInitSuccess; }));
  // The default document says 165 here, so 90 shows that the fetched document was applied.
  EXPECT_FLOAT_EQ(run.dataAds->actionPhaseDelay, 90.0f);
  EXPECT_EQ(run.promos.menu, 2);
  EXPECT_TRUE(FirebaseRemoteConfigManager::fetchedData.crosspromo_enabled);
  ASSERT_TRUE(run.Until([&] { return cloud.events == 1; }));
  EXPECT_NE(cloud.eventBodies[0].find(R"("status":"Success")"), std::string::npos);
  // Passes the one-minute mark, where a run without success would report its state. The single
  // config call also shows that retries end after a success.
  run.Seconds(61);
  EXPECT_EQ(cloud.events, 1) << "no second status event after a success";
  EXPECT_EQ(cloud.configCalls, 1);
}

TEST(FirebaseRemoteConfigManager, FailureAppliesTheDefaultOnceRetriesEvery10sAndReportsAfterAMinute) {
  FakeCloud cloud;
  cloud.configMode = FakeCloud::ConfigMode::Status500;
  cloud.Start();
  FreshDataDir data;
  ServiceRun run(data.path(), ServiceEndpoints(cloud));
  auto* m = run.fb->AddComponent<FirebaseRemoteConfigManager>();
  ASSERT_TRUE(run.Until([&] { return m->firebaseInitFail; }));
  // With a retry every 10 s, 35 s hold the first call and about three more. The range of 3 to 5
  // allows for the game time spent inside Until.
  run.Seconds(35);
  EXPECT_GE(cloud.configCalls, 3);
  EXPECT_LE(cloud.configCalls, 5);
  // Several attempts have failed by now, but the local document is applied just once.
  EXPECT_EQ(run.t.log.CountContaining("FIREBASE_LOCAL: Cargamos JSON local"), 1);
  // Together with the 35 s before, this makes 65 s and passes the minute after which the state is
  // reported.
  run.Seconds(30);
  ASSERT_TRUE(run.Until([&] { return cloud.events == 1; }));
  EXPECT_NE(cloud.eventBodies[0].find(R"("status":"Failure")"), std::string::npos);
  EXPECT_TRUE(run.t.log.Contains("FIREBASE_FAILURE, tras un minuto no se ha conseguido recuperar la configuracion remota, "
                                 "enviando evento con estado actual: Failure"));
}

// A slow answer must not hold up the game: the held document is applied while the request is still
// running, and the fetched one replaces it on arrival.
TEST(FirebaseRemoteConfigManager, PendingAppliesTheHeldDocumentOnceThenTheFetchedOne) {
  FakeCloud cloud;
  cloud.configMode = FakeCloud::ConfigMode::Slow;
  cloud.slowConfigMs = 3500;
  cloud.configEntries = {{"ConfigJSON", Doc(R"("promo_menu":"4")")}};
  cloud.Start();
  FreshDataDir data;
  ServiceRun run(data.path(), ServiceEndpoints(cloud));
  auto* m = run.fb->AddComponent<FirebaseRemoteConfigManager>();
  // The flag here means only that no fetched document is in use yet. The request goes on and can
  // still succeed.
  ASSERT_TRUE(run.Until([&] { return m->firebaseInitFail; }));
  EXPECT_TRUE(run.t.log.Contains("FIREBASE_LOCAL: Cargamos JSON mientras firebase recupera archivo remoto"));
  EXPECT_EQ(run.promos.menu, -1);
  ASSERT_TRUE(run.Until([&] { return m->firebaseInitSuccess; }));
  EXPECT_EQ(run.promos.menu, 4);
  // One parse for the held document and one for the fetched one.
  EXPECT_EQ(run.t.log.CountContaining("FIREBASE_JSON_PARSED"), 2);
}

TEST(TitleSettingsLoader, AMalformedProfileReportsLineAndColumnAndNeverQuotesItsText) {
  FreshDataDir data;
  std::ifstream in(TitleSettingsLoader().ProfilePath(0));
  std::stringstream text;
  text << in.rdbuf();
  std::string profile = text.str();
  const std::string phrase = "lEMdbhuYnnkWaiYPcNHVBVBV";
  const auto at = profile.find("\"" + phrase + "\"");
  // The phrase is looked up in the shipped profile of title 0, so this stops the test if that
  // profile no longer holds it.
  ASSERT_NE(at, std::string::npos);
  // With the string left open, the parser's own message would include the text it last read, and
  // with it the phrase. The loader therefore has to report a position instead.
  profile.replace(at, phrase.size() + 2, "\"" + phrase);  // the closing quote lost
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Load reads it.
  std::ofstream(std::filesystem::path(data.path()) / TitleSettingsLoader::FileName(0)) << profile;
  engine::LogCapture log;
  const auto r = TitleSettingsLoader(data.path()).Load(0);
  ASSERT_FALSE(r.ok());
  // Searching for the first six characters also catches a message that quotes a shortened phrase.
  EXPECT_EQ(r.error.find(phrase.substr(0, 6)), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("is not valid JSON at line "), std::string::npos) << r.error;
  for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find(phrase.substr(0, 6)), std::string::npos);
  EXPECT_EQ(TitleSettingsLoader::TextPosition("ab\ncd", 5), "line 2, column 2");
  // A number too large for the parser is a broken profile too, not an escaping exception.
  std::ofstream(std::filesystem::path(data.path()) / TitleSettingsLoader::FileName(0)) << R"({"title": 1e999})";
  EXPECT_FALSE(TitleSettingsLoader(data.path()).Load(0).ok());
}

// Starts from a shipped profile, so the endpoints section is the only thing that differs between
// the three calls.
TEST(TitleSettings, TheOptionalEndpointsSectionIsReadAndAnythingButTextIsRefused) {
  std::ifstream in(TitleSettingsLoader().ProfilePath(0));
  nlohmann::json profile = nlohmann::json::parse(in);
  std::string error;
  auto plain = TitleSettings::FromJson(profile, 0, error);
  ASSERT_TRUE(plain) << error;
  // A profile without the section is valid and gives an empty map.
  EXPECT_TRUE(plain->endpoints.empty());
  profile["endpoints"] = {{"s3", "https://s3.eu-west-1.amazonaws.com"}};
  auto with = TitleSettings::FromJson(profile, 0, error);
  ASSERT_TRUE(with) << error;
  EXPECT_EQ(with->endpoints.at("s3"), "https://s3.eu-west-1.amazonaws.com");
  // One bad entry refuses the whole profile, and the error names its path so it can be found.
  profile["endpoints"] = {{"s3", 5}};
  EXPECT_FALSE(TitleSettings::FromJson(profile, 0, error));
  EXPECT_EQ(error, "endpoints.s3: must be a non-empty string");
}

}  // namespace
}  // namespace tarmac::testing
