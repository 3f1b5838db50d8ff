// The real scene list, headless, from the start scene into each game mode.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_install.h"
#include "app/manager_scenario_loader.h"
#include "game_base/title_settings_service.h"
#include "platform/ui/ui_sprite.h"
#include "remote/manager_analytics.h"
#include "support/test_engine.h"

namespace tarmac {
namespace {

using GameMode = Manager_ScenarioLoader::GameMode;
using Strings = std::vector<std::string>;

// Owns a fresh directory for one test and removes it, with all its contents, when it goes out of
// scope.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-e2e-XXXXXX").string();
    // mkdtemp writes the final name over the XXXXXX in place, so the path is copied only after it
    // succeeds; on failure path_ stays empty.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class SceneFlowE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data path is set before InstallGame, so that whatever the game stores goes to the
    // temporary directory from the start.
    t->app().SetPersistentDataPath(data.path().string());
    engine::LaunchOptions options;
    options.headless = true;
    ASSERT_TRUE(InstallGame(t.engine(), options));
    ASSERT_GE(t->scenes().sceneCountInBuildSettings(), 9) << "the build list names scenes 0 to 8";
    // Scene 0 gets one frame before the loader is asked for. The listeners are added after that
    // and before a test starts a load, so events holds each test's loads from the first.
    t->scenes().LoadScene(0);
    t.Step();
    loader = Manager_ScenarioLoader::instance();
    ASSERT_NE(loader, nullptr);
    loader->OnAsyncLoadSceneStart.Add([this](int i) { events.push_back("start " + std::to_string(i)); }, this);
    loader->OnGameSceneLoaded.Add([this] { events.push_back("end"); }, this);
  }
  template <typename F>
  bool StepUntil(F done, int maxFrames = 3000) {
    // A condition that already holds costs no frame. It is also called once before each step,
    // which lets a test sample or check something every frame from inside it.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      t.StepAfterWorkers();
    }
    return done();
  }
  // Looks only at the last event, so an "end" left from an earlier load would count at once. Clear
  // events before starting another load.
  bool SetUpDone() const { return !events.empty() && events.back() == "end"; }
  bool Loaded(int index) { return loader->GetSceneFromIndex(index).isLoaded(); }

  // Declared before the engine, so it is destroyed after it: the directory outlives everything
  // that may still write there.
  TempDir data;
  engine::testing::TestEngine t;
  Manager_ScenarioLoader* loader = nullptr;
  Strings events;
};

TEST_F(SceneFlowE2E, StartSceneHoldsOneKeptObjectPerManager) {
  for (const char* name : {"Manager_PlayerSettings", "Manager_ScenarioLoader", "Manager_CarLoader", "Manager_Drive",
                           "Manager_GameMenu", "Manager_Workshop", "Manager_CrossPromotion", "Manager_Ads",
                           "Manager_RemoteConfiguration", "Manager_Analytics"}) {
    engine::GameObject* go = t->Find(name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_EQ(go->scene().name(), "DontDestroyOnLoad") << name;
  }
  EXPECT_EQ(t.log.CountContaining("Something went really wrong"), 0);
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0) << "every type the start scene names is registered";
  // The title's store identity reaches the analytics companion.
  ASSERT_NE(TitleSettingsService::Find(t.engine()), nullptr);
  EXPECT_EQ(Manager_Analytics::instance()->configuration()->productName,
            TitleSettingsService::Find(t.engine())->analytics.productName);
  // Two empty names would pass the comparison above, so the name must also hold something.
  EXPECT_FALSE(Manager_Analytics::instance()->configuration()->productName.empty());
}

TEST_F(SceneFlowE2E, EveryModeLoadsTheGameTheWorldAndItsFirstZone) {
  struct Case {
    GameMode mode;
    int zone;
  };
  // The modes run one after another in the same game with no return to the menu, so the second and
  // third also replace the mode before them.
  for (Case c : {Case{GameMode::Free, 5}, Case{GameMode::Traffic, 5}, Case{GameMode::Checkpoint, 6}}) {
    SCOPED_TRACE(GameModeName(c.mode));
    // Without this the "end" of the previous mode would satisfy SetUpDone before the new load had
    // begun.
    events.clear();
    loader->LoadGame(c.mode);  // what the mode button calls
    ASSERT_TRUE(StepUntil([&] { return SetUpDone(); }));
    // The order counts as well: Checkpoint must give "start 4", "start 6", "end". Scene 2 is
    // loaded too but raises no start event.
    EXPECT_EQ(events, (Strings{"start 4", "start " + std::to_string(c.zone), "end"}));
    EXPECT_TRUE(Loaded(2) && Loaded(4) && Loaded(c.zone));
    // Scene 8 belongs to Checkpoint alone; in the other two modes it must not be loaded.
    EXPECT_EQ(Loaded(8), c.mode == GameMode::Checkpoint);
    EXPECT_EQ(t->scenes().GetActiveScene().buildIndex(), 2);
    EXPECT_EQ(t->Find("WorldLoadingBar"), nullptr) << "the game scene's bar goes with the end of the set-up";
  }
}

TEST_F(SceneFlowE2E, MenuLoadFromTheStartSceneMovesItsBar) {
  engine::GameObject* barObject = t->Find("MenuLoadingBar");
  ASSERT_NE(barObject, nullptr);
  // A Ref turns false once its object is destroyed. The bar goes away during this test, so a plain
  // pointer would be left dangling.
  engine::Ref<engine::UISprite> bar(barObject->GetComponent<engine::UISprite>());
  ASSERT_TRUE(bar);
  loader->LoadMenuScene(true);
  // No frame has run since the call, so the start event must be raised inside LoadMenuScene
  // itself.
  EXPECT_EQ(events, (Strings{"start 1"}));
  std::vector<float> fills;
  // Takes one fill value per frame for as long as the bar exists.
  ASSERT_TRUE(StepUntil([&] {
    if (bar) fills.push_back(bar->fillAmount);
    return Loaded(1);
  }));
  // With no samples the loop below would check nothing and pass.
  ASSERT_FALSE(fills.empty());
  // Equal neighbours are allowed: 0.2, 0.5, 0.5 passes, while 0.5, 0.4 fails.
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << "the bar never goes back";
  EXPECT_FALSE(bar) << "the start scene, and its bar, are replaced by the menu";
  EXPECT_EQ(loader->currentGameMode, GameMode::None);
}

TEST_F(SceneFlowE2E, EdgeCasesOfTheSceneFlow) {
  loader->LoadGame(GameMode::Traffic);
  ASSERT_TRUE(StepUntil([&] { return SetUpDone(); }));

  events.clear();
  loader->LoadMenuScene(false);
  // The game world goes over a few frames before the menu wakes: never both at once.
  ASSERT_TRUE(StepUntil([&] {
    // Checked in every polled frame, since an overlap of a single frame would not show in the
    // final state.
    EXPECT_FALSE(Loaded(1) && Loaded(4)) << "the menu woke before the world had gone";
    return Loaded(1);
  }));
  EXPECT_FALSE(Loaded(2) || Loaded(4));
  // Returning with false raises neither event, unlike LoadMenuScene(true), which reports "start
  // 1".
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(loader->currentGameMode, GameMode::None);
  EXPECT_TRUE(loader->isTrafficActivated()) << "the menu leaves the flags";

  // None names no mode of its own: the traffic flag left from the first load still holds, and the
  // same scenes 4 and 5 come in.
  loader->LoadGame(GameMode::None);
  ASSERT_TRUE(StepUntil([&] { return SetUpDone(); }));
  EXPECT_EQ(events, (Strings{"start 4", "start 5", "end"}));
  EXPECT_TRUE(loader->isTrafficActivated());

  int errorsBefore = t.log.Count(engine::LogLevel::Error);
  const int pastTheList = t->scenes().sceneCountInBuildSettings();
  // One below the list, the first index past it and one far past it; with nine scenes these are
  // -1, 9 and 49.
  for (int index : {-1, pastTheList, pastTheList + 40})
    EXPECT_EQ(loader->LoadSceneAsync(index, engine::LoadSceneMode::Additive), nullptr) << index;
  t.Step(3);
  // Exactly one error per refused index, three in all, with a few frames run so that late ones are
  // counted too.
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), errorsBefore + 3) << "each refused load is logged by the engine";
  EXPECT_FALSE(loader->GetSceneFromIndex(pastTheList).IsValid());
}

// A missing or broken title profile stops the game before anything loads.
TEST(TitleProfileE2E, BrokenOrMissingProfileStopsTheGameNamingTheFile) {
  TempDir titles;
  // The JSON breaks off after the comma. The temporary stream closes at the end of this statement,
  // so the text is on disk before InstallGame reads it. Title 5 gets no file at all and covers the
  // missing case.
  std::ofstream(titles.path() / "title_03.json") << "{ \"title\": 3, ";
  struct Case {
    int title;
    const char* file;
  };
  for (Case c : {Case{3, "title_03.json"}, Case{5, "title_05.json"}}) {
    // A new engine for each case, so the quit request and log of the first cannot satisfy the
    // checks of the second.
    engine::testing::TestEngine t;
    engine::LaunchOptions options;
    options.title = c.title;
    EXPECT_FALSE(InstallGame(t.engine(), options, titles.path()));
    EXPECT_TRUE(t->app().quitRequested());
    EXPECT_TRUE(t.log.Contains(c.file)) << c.file;
    EXPECT_EQ(TitleSettingsService::Find(t.engine()), nullptr);
  }
}

#ifdef TARMAC_EXECUTABLE
// What goes in front of the executable: the emulator when the tests run under one (the
// arm64 build's run under qemu, scripts/build_arm64.sh), else nothing.
std::string ExecWrapper() {
  const char* w = std::getenv("TARMAC_EXEC_WRAPPER");
  // Unset and empty both mean no prefix; otherwise the added space separates the wrapper from the
  // quoted executable.
  return w && *w ? std::string(w) + " " : std::string();
}

TEST(TitleProfileE2E, ExecutableExitsWithAnErrorForATitleWithoutProfile) {
  TempDir data;
  std::string out = (data.path() / "out.txt").string();
  // The redirection to the file comes before 2>&1, so error output lands in out.txt as well.
  std::string cmd = ExecWrapper() + "'" + TARMAC_EXECUTABLE + "' --headless --frames 5 --title 13 --data-dir '" +
                    data.path().string() + "' > '" + out + "' 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_NE(status, -1);
  // The exit code on the next line has a meaning only if the process exited normally.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A shell that cannot find the program also returns non-zero, so the message is what ties the
  // failure to the title.
  EXPECT_NE(text.find("cannot start title 13"), std::string::npos) << text;

  // The counterpart run: the same way of starting, with a title that has a profile, must end with
  // status 0.
  std::string good = ExecWrapper() + "'" + TARMAC_EXECUTABLE + "' --headless --quiet --frames 30 --title 12 --data-dir '" +
                     data.path().string() + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(good.c_str()), 0) << "a shipped title starts";
}
#endif

}  // namespace
}  // namespace tarmac
