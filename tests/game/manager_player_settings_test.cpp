// The player-settings facade on the scrambled store of a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_base/dont_destroy_on_load.h"
#include "game_base/manager_player_settings.h"
#include "platform/core/component_registration.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_system.h"
#include "scene_flow_fixture.h"
#include "game_base/converter.h"

namespace tarmac::testing {
namespace {

using TypeControl = Manager_PlayerSettings::TypeControl;
using Language = Manager_PlayerSettings::Language;

// One engine on a data folder; a second one on the same folder is a restart.
class PlayerSettingsTest : public ::testing::Test {
 protected:
  // One start of the game on the given folder. The constructor takes no step, so whatever a test
  // sees right after it was done while the components were being added.
  struct Run {
    explicit Run(const std::string& dir) {
      // This has to come before the components are added, because the settings manager applies the
      // stored language as soon as it is added.
      t->app().SetPersistentDataPath(dir);
      RegisterGameComponents(t->registry());
      engine::GameObject* go = t.Create("Manager_PlayerSettings");
      // Added by code, a component wakes at once, so the data component must already be on the
      // object when the manager looks for it.
      go->AddComponent<Data_PlayerSettings>();
      settings = go->AddComponent<Manager_PlayerSettings>();
    }
    // The same store the facade uses, so tests can check the raw keys or change them without going
    // through a setter.
    engine::ScrambledPreferenceStore& store() { return engine::Preferences::Of(t.engine()).scrambled(); }
    engine::testing::TestEngine t;
    Manager_PlayerSettings* settings = nullptr;
  };
  // Shared by each Run within one test, which is how a later Run finds what an earlier one stored.
  FreshDataDir data;
};

TEST_F(PlayerSettingsTest, FreshStoreGivesTheDefaultsAndKeepsTheScreenOn) {
  Run run(data.path());
  Manager_PlayerSettings& s = *run.settings;
  EXPECT_EQ(s.GetTypeControl(), TypeControl::ARROWS);
  EXPECT_EQ(s.GetUnits(), Units::KMH);
  EXPECT_TRUE(s.GetAbs());
  EXPECT_TRUE(s.GetTc());
  EXPECT_TRUE(s.GetEsp());
  EXPECT_EQ(s.GetLanguage(), Language::English);
  EXPECT_FLOAT_EQ(s.GetSoundVolume(), 1.0f);
  EXPECT_EQ(s.GetRateUsCounter(), 0);
  EXPECT_FALSE(s.GetRateUs());
  // The test never asks for this, so it must come from start-up.
  EXPECT_EQ(run.t->app().sleepTimeout(), engine::Application::NEVER_SLEEP);
  EXPECT_FALSE(run.store().HasKey("ControlType")) << "a read writes nothing back";
  EXPECT_EQ(run.t.log.Count(engine::LogLevel::Warning), 0);
}

// Checks each setter twice, first against the raw key and type in the store and then through its
// getter, so a matching mistake in both could not hide.
TEST_F(PlayerSettingsTest, EveryWriteIsStoredUnderItsKeyAndReadBack) {
  Run run(data.path());
  Manager_PlayerSettings& s = *run.settings;
  s.SetTypeControl(TypeControl::STEER);
  s.SetUnits(Units::MPH);
  s.SetAbs(false);
  s.SetTc(false);
  s.SetEsp(false);
  s.SetSoundVolume(0.25f);
  s.SetRateUs(true);
  EXPECT_EQ(run.store().GetString("ControlType"), "STEER");
  EXPECT_EQ(run.store().GetString("Units"), "MPH");
  // The fallback true is the opposite of what was written, so a missing key would fail the check.
  // The same goes for TC and ESP.
  EXPECT_FALSE(run.store().GetBool("ABS", true));
  EXPECT_FALSE(run.store().GetBool("TC", true));
  EXPECT_FALSE(run.store().GetBool("ESP", true));
  EXPECT_FLOAT_EQ(run.store().GetFloat("Volume"), 0.25f);
  EXPECT_TRUE(run.store().GetBool("RateUs"));
  EXPECT_EQ(s.GetTypeControl(), TypeControl::STEER);
  EXPECT_EQ(s.GetUnits(), Units::MPH);
  EXPECT_FALSE(s.GetAbs() || s.GetTc() || s.GetEsp());
  EXPECT_FLOAT_EQ(s.GetSoundVolume(), 0.25f);
  EXPECT_TRUE(s.GetRateUs());
  s.SetTypeControl(TypeControl::ACCEL);
  EXPECT_EQ(run.store().GetString("ControlType"), "ACCEL");
  // Nothing is cached: a value written behind the facade's back is what the next read sees.
  run.store().SetString("ControlType", "ARROWS");
  EXPECT_EQ(s.GetTypeControl(), TypeControl::ARROWS);
}

// The converter is handed no unit. It must look up the stored one on each call, whether that was
// written by the setter or straight into the store.
TEST_F(PlayerSettingsTest, UnitConversionsFollowTheStoredUnitAtOnce) {
  Run run(data.path());
  EXPECT_EQ(Converter::MSToCurrentUnits(10.0f, true), Converter::MSToStringKMH(10.0f, true));
  run.settings->SetUnits(Units::MPH);
  EXPECT_EQ(Converter::MSToCurrentUnits(10.0f, true), Converter::MSToStringMPH(10.0f, true));
  run.store().SetString("Units", "KMH");
  EXPECT_EQ(Converter::MSToCurrentUnits(10.0f, true), Converter::MSToStringKMH(10.0f, true));
}

TEST_F(PlayerSettingsTest, StoredTextThatNamesNoMemberReadsAsTheDefault) {
  Run run(data.path());
  Manager_PlayerSettings& s = *run.settings;
  // Wrong case, empty, unknown and with a trailing space: names are matched exactly, so none of
  // these counts as STEER or as a unit.
  for (const char* bad : {"steer", "", "KPH", "STEER "}) {
    run.store().SetString("ControlType", bad);
    run.store().SetString("Units", bad);
    // Cleared for each text, so the counts below belong to this text alone. One engine serves all
    // four, which means that a new bad text is reported again.
    run.t.log.Clear();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.GetTypeControl(), TypeControl::ARROWS) << '"' << bad << '"';
      EXPECT_EQ(s.GetUnits(), Units::KMH) << '"' << bad << '"';
    }
    // Read every physics step, so each bad text is reported once, not every frame.
    EXPECT_EQ(run.t.log.CountContaining(Manager_PlayerSettings::WARNING_BAD_CONTROL_TYPE), 1) << bad;
    EXPECT_EQ(run.t.log.CountContaining(Manager_PlayerSettings::WARNING_BAD_UNITS), 1) << bad;
    EXPECT_EQ(run.store().GetString("Units"), bad) << "the stored text is left alone";
  }
}

TEST_F(PlayerSettingsTest, LanguageIsStoredAsANumberAndAppliedAtOnceAndAtStartUp) {
  {
    Run run(data.path());
    auto& loc = engine::UISystem::Of(run.t.engine()).localization();
    EXPECT_EQ(loc.language(), "English");
    run.settings->SetLanguage(Language::Portuguese);
    // Portuguese is stored as 2. The fallback -1 would give away a missing key.
    EXPECT_EQ(run.store().GetInt("language", -1), 2);
    EXPECT_EQ(loc.language(), "Portuguese");
    EXPECT_EQ(run.settings->GetLanguage(), Language::Portuguese);
  }
  {
    // The first engine is gone by the end of its block, so the language can only come from the
    // data folder.
    Run restart(data.path());
    EXPECT_EQ(engine::UISystem::Of(restart.t.engine()).localization().language(), "Portuguese");
    // 7 matches no language. It is written past the facade and takes effect at the next start,
    // which falls back to English and logs the number.
    restart.store().SetInt("language", 7);
  }
  Run broken(data.path());
  EXPECT_EQ(engine::UISystem::Of(broken.t.engine()).localization().language(), "English");
  EXPECT_TRUE(broken.t.log.Contains("Stored language 7 is no language"));
}

// Reads the settings as early as it may: in Awake, or in Start.
class EarlyReader : public engine::Component {
 public:
  // Set from the scene file through the field registered in the test below.
  bool readInStart = false;
  // Stays false if the manager does not exist yet or has not taken its data component.
  bool gotData = false;
  void Awake() override {
    if (!readInStart) Read();
  }
  void Start() override {
    if (readInStart) Read();
  }

 private:
  // Both conditions matter: the instance may already be there while its data pointer is still
  // empty.
  void Read() {
    Manager_PlayerSettings* s = Manager_PlayerSettings::instance();
    gotData = s && s->dataPlayerSettings;
  }
};

// The start scene's promise to the consent screen: the settings manager has taken its
// data component before a screen reads it, from Start wherever the screen is in the
// file, and from Awake when the screen comes after the managers.
TEST_F(PlayerSettingsTest, SettingsAreReadyForScreensOfTheStartScene) {
  // A folder for the scene file, kept apart from the data folder that holds the stored settings.
  FreshDataDir assets;
  std::filesystem::create_directories(std::filesystem::path(assets.path()) / "scenes");
  // The order in the file is the point of the test. The reader before the managers wakes too early
  // and so waits for Start, while the one after them reads in Awake. The manager is also listed
  // ahead of its data component and must find it all the same.
  std::ofstream(std::filesystem::path(assets.path()) / "scenes/order.json") << R"({"objects": [
      {"name": "BeforeManagers", "components": [{"type": "EarlyReader", "readInStart": true}]},
      {"name": "Manager_PlayerSettings", "components": [
        {"type": "Manager_PlayerSettings"}, {"type": "Data_PlayerSettings"}, {"type": "DontDestroyOnLoad"}]},
      {"name": "AfterManagers", "components": [{"type": "EarlyReader"}]}]})";
  engine::EngineOptions options = engine::testing::TestEngine::DefaultOptions();
  options.assetDir = assets.path();
  // The asset folder made here holds nothing but the scene.
  options.loadProjectSettings = false;
  engine::testing::TestEngine t(options);
  t->app().SetPersistentDataPath(data.path());
  RegisterGameComponents(t->registry());
  // The scene file can only create EarlyReader and set readInStart once both names are registered,
  // so this comes before the load.
  t->registry().Register<EarlyReader>("EarlyReader").Field("readInStart", &EarlyReader::readInStart);
  t->scenes().SetBuildList({"scenes/order.json"});
  t->scenes().LoadScene(0);
  // One frame to bring the scene in and another so that Start has surely run as well.
  t.Step(2);
  for (const char* name : {"BeforeManagers", "AfterManagers"}) {
    engine::GameObject* go = t->Find(name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_TRUE(go->GetComponent<EarlyReader>()->gotData) << name;
  }
}

}  // namespace
}  // namespace tarmac::testing
