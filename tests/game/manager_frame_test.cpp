// The rest of the manager frame: the kept-object marker, the real-time wait and the
// managers' lazy companions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_base/dont_destroy_on_load.h"
#include "game_base/lazy_component.h"
#include "game_base/register_base_components.h"
#include "game_base/routine_util.h"
#include "game_base/singleton.h"
#include "support/test_engine.h"

namespace tarmac::manager_frame_test {

using engine::GameObject;
using engine::Ref;

// Covers the marker that keeps objects across scene loads, the wait on real time and the companion
// component fetched on demand. The tests step a TestEngine of their own by hand, so a scene
// change, the end of a wait or a destroyed component can be checked at an exact frame. Config_Test
// and Manager_WithCompanion are the smallest pair that the companion test needs.
class Config_Test : public engine::Component {};

class Manager_WithCompanion : public Singleton<Manager_WithCompanion> {
 public:
  // The lazy field holds no owner of its own, so the manager passes itself on each call to say
  // whose object is searched. The result may be null.
  Config_Test* configuration() { return configuration_.Get(*this); }

 private:
  LazyComponent<Config_Test> configuration_;
};

// ---- DontDestroyOnLoad ----

class DontDestroyOnLoadTest : public ::testing::Test {
 protected:
  // Writes a start scene at build index 0 and a menu scene at index 1. The process id in the
  // folder name keeps parallel runs apart. The components must be registered before a scene loads,
  // because the file refers to DontDestroyOnLoad by name.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tarmac-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "scenes/start.json") << R"({"objects": [
      {"name": "Managers", "components": [{"type": "DontDestroyOnLoad"}], "children": [{"name": "Child"}]},
      {"name": "SceneOnly"}]})";
    std::ofstream(dir_ / "scenes/menu.json") << R"({"objects": [{"name": "Menu"}]})";
    RegisterBaseComponents(t->registry());
    t->scenes().SetBuildList({(dir_ / "scenes/start.json").string(), (dir_ / "scenes/menu.json").string()});
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  engine::testing::TestEngine t;
};

TEST_F(DontDestroyOnLoadTest, MarkedStartSceneObjectsOutliveSingleLoads) {
  t->scenes().LoadScene(0);
  t.Step();
  // A Ref turns false once its object is destroyed, so it can be tested after the loads below.
  Ref<GameObject> managers(t->Find("Managers"));
  Ref<GameObject> sceneOnly(t->Find("SceneOnly"));
  ASSERT_TRUE(managers && sceneOnly);
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0);
  // The first pass leaves the start scene and the second replaces the menu with itself, so the
  // marked object has to survive more than one change.
  for (int i = 0; i < 2; ++i) {
    t->scenes().LoadScene(1);
    t.Step();
  }
  EXPECT_TRUE(managers);
  EXPECT_NE(t->Find("Managers/Child"), nullptr);
  EXPECT_FALSE(sceneOnly);
  EXPECT_NE(t->Find("Menu"), nullptr);
}

TEST_F(DontDestroyOnLoadTest, AddedByCodeKeepsItsObjectFromThatMoment) {
  GameObject* back = t.Create("AndroidBackButton");
  // On an active object Awake runs inside AddComponent, so the move to the kept scene is visible
  // on the very next line.
  back->AddComponent<DontDestroyOnLoad>();
  EXPECT_EQ(back->scene().name(), "DontDestroyOnLoad");
  GameObject* later = t.Create("Later");
  later->SetActive(false);
  later->AddComponent<DontDestroyOnLoad>();  // no Awake while inactive: not kept yet
  Ref<GameObject> laterRef(later);
  t->scenes().LoadScene(1);
  t.Step();
  EXPECT_EQ(t->Find("AndroidBackButton"), back);
  EXPECT_FALSE(laterRef);
}

// ---- RoutineUtil::WaitForUnscaledSeconds ----

class WaitTest : public ::testing::Test {
 protected:
  // Routines are started on a component. The first call makes one and later calls return the same.
  engine::Component* owner() { return owner_ ? owner_ : owner_ = t.Create("o")->AddComponent<engine::Component>(); }
  engine::Component* owner_ = nullptr;
  engine::testing::TestEngine t;
};

TEST_F(WaitTest, TwoSecondsAtTimeScaleZeroEndAfterTwoSecondsOfRealTime) {
  // A wait on game time would never end at this scale.
  t->time().SetTimeScale(0);
  engine::RoutineHandle h = owner()->StartRoutine(RoutineUtil::WaitForUnscaledSeconds(2));
  t.Step(7, 0.25);  // 1.75 s
  EXPECT_TRUE(h.IsRunning());
  t.Step(1, 0.25);  // 2.0 s: no longer strictly less than start + 2
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(t->time().time(), 0.0) << "game time stood still all along";
}

// Counts up once the awaited routine has ended. The counter belongs to the caller and must outlive
// the routine.
engine::Routine WaitThen(float seconds, int* after) {
  co_await RoutineUtil::WaitForUnscaledSeconds(seconds);
  ++*after;
}

TEST_F(WaitTest, ZeroOrNegativeEndsOnTheFirstStep) {
  for (float s : {0.0f, -1.0f}) {
    SCOPED_TRACE(s);
    // The wait goes on only while the clock is strictly below start plus seconds. With 0 or -1
    // that is false at the first look, so the routine has ended before StartRoutine returns.
    EXPECT_FALSE(owner()->StartRoutine(RoutineUtil::WaitForUnscaledSeconds(s)).IsRunning());
    int after = 0;
    owner()->StartRoutine(WaitThen(s, &after));
    EXPECT_EQ(after, 1) << "the caller goes on without waiting a frame";
  }
}

TEST_F(WaitTest, AwaitedInsideARoutineItHoldsTheCallerForThatRealTime) {
  int after = 0;
  owner()->StartRoutine(WaitThen(0.5f, &after));
  // Three steps make 0.375 s, still short of 0.5. The fourth reaches exactly 0.5 and lets the
  // caller go on.
  t.Step(3, 0.125);
  EXPECT_EQ(after, 0);
  t.Step(1, 0.125);
  EXPECT_EQ(after, 1);
}

TEST_F(WaitTest, LongFramesStillCountInFullRealTime) {
  // The cap on one frame's delta limits game time, not the real-time clock.
  engine::RoutineHandle h = owner()->StartRoutine(RoutineUtil::WaitForUnscaledSeconds(2));
  // 1.5 s is short of 2, and the next frame brings the clock to 2.5, past the end. Two frames are
  // enough only if each counts in full.
  t.Step(1, 1.5);
  EXPECT_TRUE(h.IsRunning());
  t.Step(1, 1.0);
  EXPECT_FALSE(h.IsRunning());
}

// ---- lazy companions ----

TEST(LazyComponentTest, TakesTheCompanionFromItsOwnObjectAndRefetchesWhenItDied) {
  engine::testing::TestEngine t;
  GameObject* go = t.Create("Managers");
  auto* manager = go->AddComponent<Manager_WithCompanion>();
  // A companion on another object, which a search of the whole scene would find.
  t.Create("Elsewhere")->AddComponent<Config_Test>();
  EXPECT_EQ(manager->configuration(), nullptr) << "only the manager's own object counts";

  // The null answer above must not be remembered, or this component, added later, would never be
  // found.
  auto* first = go->AddComponent<Config_Test>();
  EXPECT_EQ(manager->configuration(), first);
  auto* second = go->AddComponent<Config_Test>();
  EXPECT_EQ(manager->configuration(), first) << "cached while it lives";

  // Destroyed at once rather than at the end of the frame, so the next call already meets a dead
  // cached reference and has to search again. It then finds the second component, and null after
  // that one is gone too.
  t->DestroyImmediate(first);
  EXPECT_EQ(manager->configuration(), second);
  t->DestroyImmediate(second);
  EXPECT_EQ(manager->configuration(), nullptr);
}

TEST(AppComponentsTest, RegistersTheMarkerUnderItsSceneName) {
  engine::testing::TestEngine t;
  RegisterBaseComponents(t->registry());
  const engine::ComponentTypeInfo* info = t->registry().Find("DontDestroyOnLoad");
  ASSERT_NE(info, nullptr);
  // Finding the name is not enough: creating an instance proves that it leads to the right type.
  EXPECT_NE(dynamic_cast<DontDestroyOnLoad*>(info->create().get()), nullptr);
}

}  // namespace tarmac::manager_frame_test
