// The loading bars follow the scenario loader's asynchronous loads.
#include <gtest/gtest.h>

#include "app/async_load_scene_progress_bar.h"
#include "app/load2_game_progress_bar.h"
#include "platform/ui/ui_sprite.h"
#include "scene_flow_fixture.h"

namespace tarmac::testing {
namespace {

// Tests on this fixture call Start() before MakeBar, so the bar wakes when the scenario loader can
// already be used. Waking without a loader has its own test at the end.
class LoadingBarTest : public SceneFlowFixture {
 protected:
  // A bar object with its sprite, kept across scene loads so the test can watch it.
  template <typename Bar>
  Bar* MakeBar(SceneIndex index, bool keep = true) {
    engine::GameObject* go = t.Create("Bar");
    if (keep) t->DontDestroyOnLoad(go);
    auto* sprite = go->AddComponent<engine::UISprite>();
    sprite->type = engine::UISpriteType::Filled;
    sprite->fillAmount = 0.0f;
    go->SetActive(false);  // fields first, then it wakes as a scene object would
    Bar* bar = go->AddComponent<Bar>();
    bar->sceneIndex = index;
    // The bar checks its index when it wakes, so the index has to be in place by now; with -1 it
    // logs its warning at this point.
    go->SetActive(true);
    return bar;
  }
  float Fill(engine::Component* bar) { return bar->GetComponent<engine::UISprite>()->fillAmount; }
};

TEST_F(LoadingBarTest, MenuBarFillsOnlyForItsSceneAndFollowsTheLoader) {
  Start();
  auto* bar = MakeBar<AsyncLoadSceneProgressBar>(MENU);
  loader().LoadSceneAsync(WORLD, engine::LoadSceneMode::Additive);
  ASSERT_TRUE(StepUntil([&] { return Loaded(WORLD) && !loader().isAsyncLoadRunning(); }));
  EXPECT_FLOAT_EQ(Fill(bar), 0.0f) << "another scene's load leaves the bar alone";

  loader().LoadMenuScene(true);
  std::vector<std::pair<float, float>> frames;  // loader's value, bar's fill
  ASSERT_TRUE(StepUntil([&] {
    // Both values are taken in the same frame, so their equality also shows that the bar does not
    // lag behind the loader.
    frames.emplace_back(loader().loadingProgressValue(), Fill(bar));
    return Loaded(MENU) && !loader().isAsyncLoadRunning();
  }));
  t.Step(2);
  // Keeps the comparison below from passing on an empty or nearly empty list.
  ASSERT_GE(frames.size(), 2u);
  for (auto [value, fill] : frames) EXPECT_FLOAT_EQ(fill, value);
  EXPECT_FLOAT_EQ(Fill(bar), 1.0f);
  EXPECT_NE(t->Find("Bar"), nullptr) << "without autoDestroyOnLoad the bar stays with its last fill";
}

TEST_F(LoadingBarTest, AutoDestroyingBarGoesWhenTheLoadIsOver) {
  Start();
  auto* bar = MakeBar<AsyncLoadSceneProgressBar>(MENU);
  bar->autoDestroyOnLoad = true;
  loader().LoadMenuScene(true);
  // Looked up by name because the bar pointer must not be used once the object is destroyed.
  ASSERT_TRUE(StepUntil([&] { return t->Find("Bar") == nullptr; }));
  EXPECT_TRUE(Loaded(MENU));
  // A bar that left its handler behind would make this 2, and the next load would call into a
  // destroyed object.
  EXPECT_EQ(loader().OnAsyncLoadSceneStart.Count(), 1) << "only the test's own handler is left";
}

TEST_F(LoadingBarTest, GameBarKeepsItsFillUntilTheSetUpEnds) {
  Start();
  auto* bar = MakeBar<Load2GameProgressBar>(WORLD);
  engine::Ref<Load2GameProgressBar> ref(bar);
  loader().LoadGame(Manager_ScenarioLoader::GameMode::Free);
  bool full = false;
  ASSERT_TRUE(StepUntil([&] {
    // Tested before the fill is read, since the bar is removed around the end of the set-up.
    if (!events.empty() && events.back() == "end") return true;
    if (!Loaded(WORLD) || !ref) return false;
    // Overwritten in each frame, so it ends with the last fill seen before the end. A bar that
    // reached 1 and then dropped back would leave it false.
    full = Fill(bar) == 1.0f;
    return false;
  }));
  EXPECT_TRUE(full) << "the fill reaches the world load's end and stays there while the zone loads";
  t.Step();
  EXPECT_FALSE(ref) << "OnGameSceneLoaded removes the bar";
  EXPECT_EQ(loader().OnGameSceneLoaded.Count(), 1);
  EXPECT_EQ(loader().OnAsyncLoadSceneStart.Count(), 1);
}

TEST_F(LoadingBarTest, BarWithoutASceneWarnsAndNeverMoves) {
  Start();
  t.log.Clear();
  auto* bar = MakeBar<AsyncLoadSceneProgressBar>(-1);
  auto* game = MakeBar<Load2GameProgressBar>(-1);
  // One warning from each bar; both kinds log the same text.
  EXPECT_EQ(t.log.CountExact(AsyncLoadSceneProgressBar::WARNING_NO_SCENE), 2);
  // The counts stay at the test's own handlers, so neither bar subscribed.
  EXPECT_EQ(loader().OnAsyncLoadSceneStart.Count(), 1);
  EXPECT_EQ(loader().OnGameSceneLoaded.Count(), 1);
  loader().LoadMenuScene(true);
  ASSERT_TRUE(StepUntil([&] { return Loaded(MENU); }));
  EXPECT_FLOAT_EQ(Fill(bar), 0.0f);
  EXPECT_FLOAT_EQ(Fill(game), 0.0f);
}

TEST(LoadingBarWithoutLoaderTest, BarsWithoutAScenarioLoaderDoNothing) {
  engine::testing::TestEngine t;
  engine::GameObject* go = t.Create("Bar");
  go->AddComponent<engine::UISprite>();
  go->AddComponent<Load2GameProgressBar>();
  go->AddComponent<AsyncLoadSceneProgressBar>()->sceneIndex = 1;
  // Waking, updating and being destroyed all run without a loader here, because each of them could
  // be a place where a bar reaches for it.
  t.Step(2);
  t->Destroy(go);
  t.Step();
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace tarmac::testing
