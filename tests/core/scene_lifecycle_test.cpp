// Lifecycle order of loaded scenes and of objects created while the game runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_util.h"

namespace engine::coretest {
namespace {

using Strings = std::vector<std::string>;

// Builds one traced object: it is created in the scene `s`, put under `parent` when one is given,
// and only then gets its Hooks. The same string serves as object name and Hooks label, so Make(e,
// s, "A") shows up in the trace as "A.Awake", "A.OnEnable" and so on.
GameObject* Make(Engine& e, Scene s, const std::string& name, Transform* parent = nullptr) {
  GameObject* go = e.world().Create(name, s.handle());
  if (parent) go->transform().SetParent(parent, false);
  go->AddComponent<Hooks>(name);
  return go;
}

// Creates an object from its Awake: an object made while a scene is being activated.
class SpawnInAwake : public Component {
 public:
  // Records before it creates anything, so "spawner.Awake" stands ahead of "R.Awake" in the trace.
  // CreateGameObject is given no scene here; which scene R ends up in is part of what the test
  // checks.
  void Awake() override {
    Record("spawner.Awake");
    engine().CreateGameObject("R")->AddComponent<Hooks>("R");
  }
};

// Creates an object from its first Update.
class SpawnInUpdate : public Component {
 public:
  // Set before U is created, so Update makes exactly one U however many frames run.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    Record("spawner.Update");
    engine().CreateGameObject("U")->AddComponent<Hooks>("U");
  }
};

// Hooks, Record and the sceneLoaded listener all write to one `trace`, which makes the order
// between callbacks and load reports comparable. `trace` is declared before `t`, so the engine is
// destroyed first and the vector its listener writes to outlives it. TearDown clears g_trace
// before either goes.
class SceneLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    auto& sm = t->scenes();
    sm.RegisterBuilder("code/first", [](Engine& e, Scene s) {
      GameObject* a = Make(e, s, "A");
      Make(e, s, "A1", &a->transform());
      Make(e, s, "B");
    });
    sm.RegisterBuilder("code/spawning", [](Engine& e, Scene s) {
      e.world().Create("S", s.handle())->AddComponent<SpawnInAwake>();
      Make(e, s, "T");
    });
    // Position in this list is the build index: 0 is "code/first", 1 is "code/spawning". A test
    // that sets its own list gives the indices a new meaning.
    sm.SetBuildList({"code/first", "code/spawning"});
    sm.sceneLoaded.Add([this](Scene s, LoadSceneMode m) {
      trace.push_back("loaded(" + std::to_string(s.buildIndex()) + "," +
                      (m == LoadSceneMode::Single ? "single" : "additive") + ")");
    });
  }
  void TearDown() override { g_trace = nullptr; }

  Strings trace;
  testing::TestEngine t;
};

TEST_F(SceneLifecycleTest, EveryAwakeAndOnEnableThenReportThenStartBeforeUpdate) {
  t->scenes().LoadScene(0);
  EXPECT_TRUE(trace.empty()) << "a plain load takes effect when the frame ends";
  // The load happens at the end of this frame, after the point where Start and Update run, so the
  // trace holds only the wake-up callbacks and the report. The next Step is the first to start the
  // objects.
  t.Step();
  EXPECT_EQ(trace, (Strings{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable",
                            "loaded(0,single)"}));
  trace.clear();
  t.Step(1, 0.02);  // one fixed step
  ASSERT_GE(trace.size(), 6u);
  EXPECT_EQ((Strings{trace[0], trace[1], trace[2]}), (Strings{"A.Start", "A1.Start", "B.Start"}));
  for (const char* n : {"A", "A1", "B"}) {
    std::string name = n;
    // IndexOf gives trace.size() for an entry that is not there, so these two comparisons also
    // fail when Start or FixedUpdate was never recorded.
    EXPECT_LT(IndexOf(trace, name + ".Start"), IndexOf(trace, name + ".FixedUpdate"));
    EXPECT_LT(IndexOf(trace, name + ".FixedUpdate"), IndexOf(trace, name + ".Update"));
  }
  trace.clear();
  t.Step();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.Start"), 0) << "Start runs once";
}

TEST_F(SceneLifecycleTest, AdditiveLoadReportsItsModeAndIndex) {
  t->scenes().LoadScene(0);
  t.Step();
  trace.clear();
  t->scenes().LoadScene(1, LoadSceneMode::Additive);
  t.Step();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), "loaded(1,additive)");
  EXPECT_EQ(t->scenes().sceneCount(), 2);
  EXPECT_EQ(t->scenes().GetActiveScene().buildIndex(), 0) << "additive loads keep the active scene";
}

TEST_F(SceneLifecycleTest, ObjectCreatedDuringActivationAwakesAtOnceAndStartsBeforeItsUpdate) {
  t->scenes().LoadScene(1);
  t.Step();
  // R's entries sit between those of S and T: R wakes inside the spawner's own Awake, before
  // activation moves on to T.
  EXPECT_EQ(trace, (Strings{"spawner.Awake", "R.Awake", "R.OnEnable", "T.Awake", "T.OnEnable", "loaded(1,single)"}));
  GameObject* r = t->Find("R");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->scene().buildIndex(), 1) << "objects made during the load belong to the new active scene";
  trace.clear();
  t.Step();
  EXPECT_LT(IndexOf(trace, "R.Start"), IndexOf(trace, "R.Update"));
  // The comparison above would also pass if R.Update were missing, because its index would then be
  // trace.size(). This line proves that the update took place.
  EXPECT_LT(IndexOf(trace, "R.Update"), trace.size());
}

TEST_F(SceneLifecycleTest, ObjectCreatedInUpdateStartsNextFrameBeforeItsFirstUpdate) {
  t.Create("spawner")->AddComponent<SpawnInUpdate>();
  t.Step();
  // Comparing the whole trace is what shows that U got no Start, Update or LateUpdate in the frame
  // that made it. Its Awake and OnEnable run inside the spawner's Update.
  EXPECT_EQ(trace, (Strings{"spawner.Update", "U.Awake", "U.OnEnable"})) << "no Update or LateUpdate before Start";
  trace.clear();
  t.Step();
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], "U.Start");
  EXPECT_LT(IndexOf(trace, "U.Update"), IndexOf(trace, "U.LateUpdate"));
}

TEST_F(SceneLifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
  GameObject* go = t.Create("I");
  // The object must be inactive before Hooks is added; on an active object the component would
  // wake at once and the empty trace below could not hold.
  go->SetActive(false);
  go->AddComponent<Hooks>("I");
  t.Step(2);
  EXPECT_TRUE(trace.empty());
  go->SetActive(true);
  // No Step lies between SetActive and this check, so the callbacks have to run inside the call
  // itself.
  EXPECT_EQ(trace, (Strings{"I.Awake", "I.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "I.Awake"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "I.OnEnable"), 2);
}

TEST_F(SceneLifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  GameObject* go = t.Create("D");
  auto* h = go->AddComponent<Hooks>("D");
  // By now Awake and OnEnable have already run, as the component was added to an active object.
  // Disabling it before the first frame leaves Start pending, and the two frames that follow add
  // nothing to the trace.
  h->SetEnabled(false);
  t.Step(2);
  EXPECT_EQ(trace, (Strings{"D.Awake", "D.OnEnable", "D.OnDisable"}));
  trace.clear();
  h->SetEnabled(true);
  t.Step();
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ((Strings{trace[0], trace[1]}), (Strings{"D.OnEnable", "D.Start"}));
}

// Destroys itself, or its whole object, at once from a hook.
class SelfDestruct : public Component {
 public:
  enum Mode { COMPONENT_IN_AWAKE, OBJECT_IN_AWAKE, COMPONENT_IN_ON_ENABLE };
  explicit SelfDestruct(Mode m = COMPONENT_IN_AWAKE) : mode(m) {}
  Mode mode;
  void Awake() override {
    // Destroying is the last thing each branch does, so no member is read once the component is
    // gone.
    if (mode == COMPONENT_IN_AWAKE)
      engine().DestroyImmediate(this);
    else if (mode == OBJECT_IN_AWAKE)
      engine().DestroyImmediate(gameObject());
  }
  void OnEnable() override {
    if (mode == COMPONENT_IN_ON_ENABLE) engine().DestroyImmediate(this);
  }
};

TEST_F(SceneLifecycleTest, ComponentsThatDestroyThemselvesWhileWakingDoNotSkipTheirNeighbours) {
  for (auto mode : {SelfDestruct::COMPONENT_IN_AWAKE, SelfDestruct::COMPONENT_IN_ON_ENABLE}) {
    SCOPED_TRACE(mode);
    trace.clear();
    GameObject* go = t.Create("x");
    go->SetActive(false);
    go->AddComponent<Hooks>("A");
    // Placed between the two Hooks on purpose: removing it in the middle of waking shifts B into
    // its place, and a plain walk by index would then pass B over.
    go->AddComponent<SelfDestruct>(mode);
    go->AddComponent<Hooks>("B");
    go->SetActive(true);
    EXPECT_EQ(trace, (Strings{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    EXPECT_EQ(go->GetComponent<SelfDestruct>(), nullptr);
    EXPECT_EQ(go->components().size(), 2u);
  }
  trace.clear();
  t->scenes().RegisterBuilder("code/doomed", [](Engine& e, Scene s) {
    GameObject* doomed = e.world().Create("Doomed", s.handle());
    doomed->AddComponent<SelfDestruct>(SelfDestruct::OBJECT_IN_AWAKE);
    doomed->AddComponent<Hooks>("D");
    e.world().Create("DoomedChild", s.handle())->transform().SetParent(&doomed->transform(), false);
    Make(e, s, "After");
  });
  // Replaces the fixture's list, so index 0 now means "code/doomed". Of the two frames below, the
  // first loads the scene and the second gives "After" its Start.
  t->scenes().SetBuildList({"code/doomed"});
  t->scenes().LoadScene(0);
  t.Step(2);
  EXPECT_EQ(t->Find("Doomed"), nullptr);
  EXPECT_EQ(t->Find("DoomedChild"), nullptr);
  ASSERT_NE(t->Find("After"), nullptr);
  EXPECT_EQ(IndexOf(trace, "D.Awake"), trace.size()) << "the object died before its next component woke";
  EXPECT_LT(IndexOf(trace, "After.Start"), trace.size());
}

class AppReports : public Component {
 public:
  void OnApplicationFocus(bool f) override { Record(std::string("focus:") + (f ? "1" : "0")); }
  void OnApplicationPause(bool p) override { Record(std::string("pause:") + (p ? "1" : "0")); }
};

TEST_F(SceneLifecycleTest, FocusAndPauseReachActiveComponents) {
  t.Create("a")->AddComponent<AppReports>();
  GameObject* off = t.Create("off");
  off->AddComponent<AppReports>();
  // If the inactive object were reached as well, each report would appear twice and the exact
  // comparison at the end would fail.
  off->SetActive(false);
  t->app().SetFocus(false);
  t->app().SetPaused(true);
  t->app().SetPaused(true);  // no change, no report
  t->app().SetPaused(false);
  EXPECT_EQ(trace, (Strings{"focus:0", "pause:1", "pause:0"}));
}

}  // namespace
}  // namespace engine::coretest
