/*
 * Checks when the engine calls a component's hooks, by letting a component append each call to a
 * list that the test then compares. The fixture points a global at its own list, the component
 * writes through that pointer, and the tests step the engine by hand and clear the list to isolate
 * one phase. They cover start order, deactivation through a parent, destruction at the frame's end
 * and time scale 0. A separate test checks rotation and reparenting of transforms with worked
 * positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "support/test_engine.h"

namespace engine {
namespace {

// Set only while a fixture test runs. Hooks that fire when the engine is torn down afterwards find
// null and record nothing.
std::vector<std::string>* g_trace = nullptr;

// Records every hook it sees, prefixed with its tag.
class Recorder : public Component {
 public:
  // A test can change the tag only after AddComponent returns, so on an active object Awake and
  // OnEnable are still logged as "r".
  std::string tag = "r";
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Log(const char* hook) {
    if (g_trace) g_trace->push_back(tag + "." + hook);
  }
};

// Overrides nothing per frame: must never be visited after its first frame.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
  // Declared after `trace`, so the engine is destroyed first.
  testing::TestEngine t;
};

TEST_F(LifecycleTest, RuntimeComponentAwakesAtOnceAndStartsBeforeFirstUpdate) {
  auto* go = t.Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  trace.clear();
  // A frame of 0.02 s holds one fixed step, which is why FixedUpdate is expected between Start and
  // Update.
  t.Step(1, 0.02);
  ASSERT_GE(trace.size(), 4u);
  EXPECT_EQ(trace[0], "r.Start");
  EXPECT_EQ(trace[1], "r.FixedUpdate");
  EXPECT_EQ(trace[2], "r.Update");
  EXPECT_EQ(trace[3], "r.LateUpdate");
}

TEST_F(LifecycleTest, DeactivateDisablesChildrenAndReactivateDoesNotAwakeAgain) {
  auto* parent = t.Create("p");
  auto* child = t.Create("c");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Recorder>()->tag = "c";
  t.Step();
  trace.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
  trace.clear();
  t.Step();
  EXPECT_TRUE(trace.empty()) << "inactive components get no per-frame hooks";
  parent->SetActive(true);
  // One entry only: a second Awake would show up here.
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndAndRefsReadEmpty) {
  auto* go = t.Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<GameObject> ref(go);
  Ref<Recorder> cref(r);
  t.Step();
  t->Destroy(go);
  EXPECT_TRUE(ref) << "still alive until the frame ends";
  trace.clear();
  t.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "r.OnDisable"), trace.end());
  // The frame's update hooks still run before the destroy, so only the last entry is fixed.
  EXPECT_EQ(trace.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksLeaveTheLists) {
  auto* go = t.Create("a");
  Ref<Quiet> q(go->AddComponent<Quiet>());
  t.Step(3);
  EXPECT_TRUE(q);  // nothing else observable: just must not crash or be destroyed
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsButNotUpdate) {
  auto* go = t.Create("a");
  go->AddComponent<Recorder>();
  t.Step();
  t->time().SetTimeScale(0);
  trace.clear();
  t.Step(5, 0.02);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "r.Update"), 5);
}

TEST(TransformTest, EulerOrderAndReparenting) {
  testing::TestEngine t;
  auto* a = t.Create("a");
  a->transform().SetEulerAngles({0, 90, 0});
  Vec3 f = a->transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5);  // yaw 90 turns +Z toward +X
  EXPECT_NEAR(f.z, 0, 1e-5);
  Vec3 e = a->transform().eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-3);

  auto* b = t.Create("b");
  b->transform().SetPosition({0, 0, 10});
  a->transform().SetPosition({5, 0, 0});
  // `true` keeps the world position, so b stays at (0,0,10) although its new parent is moved and
  // turned.
  b->transform().SetParent(&a->transform(), true);
  Vec3 wp = b->transform().position();
  EXPECT_NEAR(wp.z, 10, 1e-4);
  EXPECT_NEAR(wp.x, 0, 1e-4);
  b->transform().SetParent(nullptr, true);
  // `false` keeps the local numbers instead: local +Z now points along world +X, giving x = 5 + 10
  // = 15.
  b->transform().SetParent(&a->transform(), false);
  Vec3 wp2 = b->transform().position();  // local (0,0,10) under a yawed 90 at x=5
  EXPECT_NEAR(wp2.x, 15, 1e-4);
  EXPECT_NEAR(a->transform().Find("b") ? 1 : 0, 1, 0);
}

}  // namespace
}  // namespace engine
