// The order of one frame and of a scene load, exactly as docs/frame_order.md shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_util.h"
#include "platform/core/engine_system.h"
#include "platform/core/routine.h"

namespace engine::coretest {
namespace {

using Strings = std::vector<std::string>;

// Stands in for physics, renderer and input: records where the engine calls systems.
class RecordingSystem : public EngineSystem {
 public:
  void OnFrameBegin() override { Record("system.FrameBegin"); }
  void OnFixedStep(float) override { Record("system.FixedStep"); }
  void OnAfterFixedSteps() override { Record("system.AfterFixedSteps"); }
  void OnLateFrame() override { Record("system.LateFrame"); }
  void OnRender() override { Record("system.Render"); }
  void OnFrameEnd() override { Record("system.FrameEnd"); }
};

// Only reports its end, so the frame's list stays short.
class Ender : public Component {
 public:
  void OnDisable() override { Record("doomed.OnDisable"); }
  void OnDestroy() override { Record("doomed.OnDestroy"); }
};

Routine EveryFrame() {
  for (;;) {
    co_await NextFrame{};
    Record("routine");
  }
}

class FrameOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    t->AddSystem(std::make_unique<RecordingSystem>());
    t->scenes().RegisterBuilder("code/level", [](Engine& e, Scene s) {
      e.world().Create("L", s.handle())->AddComponent<Hooks>("L");
    });
    t->scenes().SetBuildList({"code/level"});
    t->scenes().sceneLoaded.Add([](Scene, LoadSceneMode) { Record("sceneLoaded"); });
    t->scenes().sceneUnloaded.Add([](Scene) { Record("sceneUnloaded"); });
  }
  void TearDown() override { g_trace = nullptr; }
  Strings trace;
  testing::TestEngine t;
};

TEST_F(FrameOrderTest, OneFrame) {
  GameObject* a = t.Create("A");
  Hooks* hooks = a->AddComponent<Hooks>("A");
  hooks->StartRoutine(EveryFrame());
  t.Step(1, 0.02);  // A starts; from now on it is an old component
  GameObject* doomed = t.Create("D");
  doomed->AddComponent<Ender>();

  trace.clear();
  t.Create("N")->AddComponent<Hooks>("N");  // Awake and OnEnable at once
  hooks->Invoke("Call", 0, [] { Record("invoke"); });
  t->mainThread().Post([] { Record("mainThreadQueue"); });
  t->Destroy(doomed);
  t->scenes().LoadScene(0, LoadSceneMode::Additive);
  t.Step(1, 0.04);  // two fixed steps

  EXPECT_EQ(trace, (Strings{
                       "N.Awake", "N.OnEnable",
                       // frame begin
                       "mainThreadQueue", "system.FrameBegin",
                       // Start of components enabled since the last frame
                       "N.Start",
                       // fixed steps: every FixedUpdate, then the physics step
                       "A.FixedUpdate", "N.FixedUpdate", "system.FixedStep",
                       "A.FixedUpdate", "N.FixedUpdate", "system.FixedStep", "system.AfterFixedSteps",
                       // the frame
                       "A.Update", "N.Update", "routine", "invoke", "A.LateUpdate", "N.LateUpdate",
                       "system.LateFrame", "system.Render",
                       // end of frame: destroys, then scene work
                       "doomed.OnDisable", "doomed.OnDestroy", "L.Awake", "L.OnEnable", "sceneLoaded",
                       "system.FrameEnd",
                   }));

  trace.clear();
  t->time().SetTimeScale(0);
  t.Step(1, 0.04);
  EXPECT_EQ(trace, (Strings{"system.FrameBegin", "L.Start", "system.AfterFixedSteps", "A.Update", "N.Update", "L.Update", "routine",
                            "A.LateUpdate", "N.LateUpdate", "L.LateUpdate", "system.LateFrame", "system.Render",
                            "system.FrameEnd"}))
      << "time scale 0: no fixed step; the new scene's Start comes before its first Update";
}

TEST_F(FrameOrderTest, SingleLoad) {
  t.Create("Old")->AddComponent<Hooks>("Old");
  t.Step(1, 0.02);
  trace.clear();
  t->scenes().LoadScene(0);
  t.Step(1, 0.01);  // no fixed step in this frame
  EXPECT_EQ(trace, (Strings{"system.FrameBegin", "system.AfterFixedSteps", "Old.Update", "Old.LateUpdate", "system.LateFrame", "system.Render",
                            "Old.OnDisable", "Old.OnDestroy", "sceneUnloaded", "L.Awake", "L.OnEnable", "sceneLoaded",
                            "system.FrameEnd"}));
}

}  // namespace
}  // namespace engine::coretest
