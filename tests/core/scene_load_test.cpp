// Single and additive loads, kept objects, asynchronous loads and weak references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_test_util.h"

namespace engine::coretest {
namespace {

using Strings = std::vector<std::string>;

// A scene file of `count` root objects "o0".."oN", each with a child and a Hooks.
std::string ManyObjects(int count) {
  // Each pass adds a root with a Hooks and a child without one, so ManyObjects(40) describes 80
  // objects but only 40 Hooks. The comma goes in before every object except the first, and a count
  // of 0 gives an empty list.
  std::string s = "{\"objects\": [";
  for (int i = 0; i < count; ++i) {
    if (i) s += ",";
    std::string n = "o" + std::to_string(i);
    s += "{\"name\": \"" + n + "\", \"components\": [{\"type\": \"Hooks\", \"label\": \"" + n +
         "\"}], \"children\": [{\"name\": \"" + n + "c\"}]}";
  }
  return s + "]}";
}

class SceneLoadTest : public ::testing::Test {
 protected:
  // `dir` is declared before `t`, so it already exists when the engine's options are made from it,
  // and it is removed only after the engine is gone.
  SceneLoadTest() : t(OptionsFor(dir)) {}
  void SetUp() override {
    g_trace = &trace;
    // The component types have to be registered before many.json is loaded, since the file names
    // its components by type ("Hooks").
    RegisterTestComponents(t->registry());
    dir.Write("scenes/many.json", ManyObjects(40));
    auto& sm = t->scenes();
    // Only Plain carries Hooks, so it is the one object of this scene that leaves entries in the
    // trace. Keeper and its child are the pair that outlives single loads.
    sm.RegisterBuilder("code/start", [](Engine& e, Scene s) {
      GameObject* keeper = e.world().Create("Keeper", s.handle());
      keeper->AddComponent<Keep>();
      GameObject* child = e.world().Create("KeeperChild", s.handle());
      child->transform().SetParent(&keeper->transform(), false);
      e.world().Create("Plain", s.handle())->AddComponent<Hooks>("Plain");
    });
    sm.RegisterBuilder("code/extra", [](Engine& e, Scene s) { e.world().Create("Extra", s.handle()); });
    sm.RegisterBuilder("code/other", [](Engine& e, Scene s) { e.world().Create("Other", s.handle()); });
    // Ignores its Scene argument and creates through the engine, so the objects belong to the new
    // scene only if the engine assigns them to it while the builder runs. One of them is marked as
    // kept before it has woken.
    sm.RegisterBuilder("code/made-by-create", [](Engine& e, Scene) {
      e.CreateGameObject("Made");
      GameObject* kept = e.CreateGameObject("KeptByBuilder");
      kept->AddComponent<Hooks>("KeptByBuilder");
      e.DontDestroyOnLoad(kept);
    });
    // Needs Keeper to be in the world already, because the result of Find is used straight away:
    // index 0 must be loaded before index 7.
    sm.RegisterBuilder("code/adopting", [](Engine& e, Scene s) {
      GameObject* adopted = e.world().Create("Adopted", s.handle());
      adopted->AddComponent<Hooks>("Adopted");
      adopted->transform().SetParent(&e.Find("Keeper")->transform(), false);
    });
    // The tests refer to these by position: 0 start, 1 extra, 2 other, 3 many.json, 5 the missing
    // file, 6 made-by-create, 7 adopting.
    sm.SetBuildList({"code/start", "code/extra", "code/other", "scenes/many.json", "", "scenes/missing.json",
                     "code/made-by-create", "code/adopting"});
  }
  void TearDown() override { g_trace = nullptr; }

  // Steps frames (letting the worker's read arrive) until the load is done.
  std::vector<float> StepUntilDone(const std::shared_ptr<AsyncOperation>& op, int maxFrames = 200) {
    // One entry is stored per frame stepped, so the size of the result is the number of frames the
    // load took. The loop also ends after maxFrames with the load unfinished, which is why callers
    // check isDone() themselves. `op` must not be null.
    std::vector<float> progress;
    for (int i = 0; i < maxFrames && !op->isDone(); ++i) {
      t.StepAfterWorkers();
      progress.push_back(op->progress());
    }
    return progress;
  }

  TempDir dir;
  Strings trace;
  testing::TestEngine t;
};

TEST_F(SceneLoadTest, SingleLoadReplacesScenesButKeepsMarkedObjects) {
  auto& sm = t->scenes();
  sm.LoadScene(0);
  t.Step();
  // Held as Ref rather than as plain pointers because the test outlives the objects: a Ref turns
  // false once its object is destroyed and can still be asked.
  Ref<GameObject> keeper(t->Find("Keeper"));
  Ref<GameObject> plain(t->Find("Plain"));
  ASSERT_TRUE(keeper && plain);
  EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(t->Find("Keeper/KeeperChild")->scene().name(), "DontDestroyOnLoad") << "children go with their root";

  sm.LoadScene(1, LoadSceneMode::Additive);
  t.Step();
  EXPECT_EQ(sm.sceneCount(), 2);
  Ref<GameObject> extra(t->Find("Extra"));
  EXPECT_TRUE(extra && plain);

  Strings unloaded;
  sm.sceneUnloaded.Add([&](Scene s) { unloaded.push_back(std::to_string(s.buildIndex())); });
  sm.LoadScene(2, LoadSceneMode::Single);
  t.Step();
  EXPECT_FALSE(plain);
  EXPECT_FALSE(extra);
  EXPECT_TRUE(keeper);
  EXPECT_NE(t->Find("Keeper/KeeperChild"), nullptr);
  EXPECT_NE(t->Find("Other"), nullptr);
  // The single load takes down both loaded scenes, and reports them in the order in which they
  // were loaded.
  EXPECT_EQ(unloaded, (Strings{"0", "1"}));
  EXPECT_EQ(sm.sceneCount(), 1);
  EXPECT_EQ(sm.GetActiveScene().buildIndex(), 2);
  EXPECT_FALSE(sm.GetSceneByBuildIndex(0).IsValid());
  // Other has no Hooks and Keeper is not destroyed, so nothing is recorded after Plain's end.
  EXPECT_EQ(trace.back(), "Plain.OnDestroy");
}

TEST_F(SceneLoadTest, CodeBuiltSceneOwnsTheObjectsItsBuilderCreates) {
  t->scenes().LoadScene(0);
  t.Step();
  trace.clear();
  t->scenes().LoadScene(6);
  t.Step();
  GameObject* made = t->Find("Made");
  ASSERT_NE(made, nullptr) << "a single load must not throw away what the new scene's builder made";
  EXPECT_EQ(made->scene().buildIndex(), 6);
  GameObject* kept = t->Find("KeptByBuilder");
  ASSERT_NE(kept, nullptr) << "an object kept while its scene loads still wakes with the scene";
  EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
  // The object had left the loading scene for DontDestroyOnLoad before activation began. Waking
  // only what still belongs to the scene would miss it.
  EXPECT_EQ(trace.back(), "KeptByBuilder.OnEnable") << ::testing::PrintToString(trace);
  EXPECT_LT(IndexOf(trace, "KeptByBuilder.Awake"), trace.size());
  t->scenes().LoadScene(2);
  t.Step();
  EXPECT_EQ(t->Find("Made"), nullptr);
  // Compares pointers, so it is the same object that survived the second single load and not a new
  // one with the same name.
  EXPECT_EQ(t->Find("KeptByBuilder"), kept);
}

TEST_F(SceneLoadTest, ObjectMovedUnderAKeptParentWhileItsSceneLoadsWakesWithTheScene) {
  t->scenes().LoadScene(0);
  t.Step();
  trace.clear();
  // The builder hangs Adopted under Keeper, which lives in another scene. When activation starts,
  // Adopted is therefore no root of the scene being loaded, yet it has to wake with it.
  t->scenes().LoadScene(7, LoadSceneMode::Additive);
  t.Step();
  GameObject* adopted = t->Find("Keeper/Adopted");
  ASSERT_NE(adopted, nullptr);
  EXPECT_TRUE(adopted->activeInHierarchy());
  EXPECT_EQ((Strings(trace.end() - 2, trace.end())), (Strings{"Adopted.Awake", "Adopted.OnEnable"}));
}

TEST_F(SceneLoadTest, AsyncLoadRisesInProgressAndIsNotLoadedUntilComplete) {
  auto& sm = t->scenes();
  sm.SetFrameBudget(1e-9);  // a handful of objects per frame
  std::vector<std::string> reports;
  // Stores the length of the trace at the moment of the report. Many.json has 40 Hooks, each
  // recording Awake and OnEnable, so a report made after all of them reads "80@many"; a smaller
  // number would mean that it came too early.
  sm.sceneLoaded.Add([&](Scene s, LoadSceneMode) { reports.push_back(std::to_string(trace.size()) + "@" + s.name()); });
  auto op = sm.LoadSceneAsync(3, LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.0f);

  int framesInFlight = 0;
  float last = 0;
  while (!op->isDone() && framesInFlight < 200) {
    t.StepAfterWorkers();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    // In the frame that completes the load the objects become visible and awake, so the checks
    // below hold only for frames before it.
    if (op->isDone()) break;
    ++framesInFlight;
    EXPECT_LT(op->progress(), 1.0f);
    EXPECT_EQ(t->FindObjectOfType<Hooks>(true), nullptr) << "objects of a loading scene are not found";
    EXPECT_EQ(t->Find("o0"), nullptr);
    EXPECT_FALSE(sm.GetSceneByBuildIndex(3).IsValid());
    EXPECT_TRUE(trace.empty()) << "no Awake before the load completes";
  }
  ASSERT_TRUE(op->isDone());
  // The 80 objects are made a small batch at a time, so even batches of 16 would need five frames;
  // 3 is a loose lower bound.
  EXPECT_GE(framesInFlight, 3) << "the budget spreads creation over frames";
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(t->FindObjectsOfType<Hooks>().size(), 40u);
  Scene s = sm.GetSceneByBuildIndex(3);
  EXPECT_TRUE(s.IsValid() && s.isLoaded());
  EXPECT_EQ(s.GetRootGameObjects().size(), 40u);
  EXPECT_EQ(reports, (Strings{"80@many"})) << "all 40 Awake and OnEnable, then the report";
}

TEST_F(SceneLoadTest, AsyncSingleLoadKeepsTheOldSceneUntilItCompletes) {
  auto& sm = t->scenes();
  sm.LoadScene(0);
  t.Step();
  Ref<GameObject> plain(t->Find("Plain"));
  sm.SetFrameBudget(1e-9);
  auto op = sm.LoadSceneAsync(3);
  t.StepAfterWorkers(2);
  // The load must still be under way here, otherwise the next two checks would say nothing about
  // the old scene's survival.
  ASSERT_FALSE(op->isDone());
  EXPECT_TRUE(plain);
  EXPECT_EQ(t->Find("Plain"), plain.Get());
  StepUntilDone(op);
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(plain);
  EXPECT_NE(t->Find("Keeper"), nullptr);
  EXPECT_EQ(sm.GetActiveScene().buildIndex(), 3);
}

TEST_F(SceneLoadTest, SingleLoadTakesABigSceneDownOverFramesBeforeTheNewSceneWakes) {
  auto& sm = t->scenes();
  auto op = sm.LoadSceneAsync(3);
  StepUntilDone(op);
  // The budget is cut only after many.json has loaded, so it slows down the unload under test and
  // not the setup. The trace is cleared for the same reason.
  sm.SetFrameBudget(1e-9);  // a handful of objects per frame
  trace.clear();
  std::vector<std::string> unloaded;
  sm.sceneUnloaded.Add([&](Scene s) { unloaded.push_back(std::to_string(trace.size()) + "@" + s.name()); });
  sm.LoadScene(2);
  int frames = 0;
  while (sm.IsLoading() && frames < 100) {
    t.Step();
    ++frames;
    // In the frame that finishes the load the new scene is rightly there, so the checks apply only
    // while loading goes on.
    if (sm.IsLoading()) {
      EXPECT_EQ(t->Find("Other"), nullptr) << "frame " << frames << ": the new scene is there too early";
      EXPECT_EQ(sm.GetActiveScene().buildIndex(), 3);
    }
  }
  ASSERT_FALSE(sm.IsLoading());
  EXPECT_GT(frames, 2) << "80 objects at a handful a frame";
  EXPECT_NE(t->Find("Other"), nullptr);
  EXPECT_EQ(sm.GetActiveScene().buildIndex(), 2);
  EXPECT_FALSE(sm.GetSceneByBuildIndex(3).IsValid());
  // Every old object was disabled before its destruction, each once, and the scene's
  // unload was reported after the last of them.
  for (int i = 0; i < 40; ++i) {
    const std::string n = "o" + std::to_string(i);
    SCOPED_TRACE(n);
    ASSERT_EQ(std::count(trace.begin(), trace.end(), n + ".OnDestroy"), 1);
    EXPECT_LT(IndexOf(trace, n + ".OnDisable"), IndexOf(trace, n + ".OnDestroy"));
  }
  // The number stored at the report must equal the final length of the trace: had any old object
  // recorded something after the report, the final length would be larger. Other has no Hooks and
  // adds nothing itself.
  EXPECT_EQ(unloaded, (Strings{std::to_string(trace.size()) + "@many"}));
}

TEST_F(SceneLoadTest, SingleLoadWithoutABudgetReplacesTheSceneInOneFrame) {
  auto& sm = t->scenes();
  auto op = sm.LoadSceneAsync(3);
  StepUntilDone(op);
  // A budget of 0 means no limit, not no time: the 80 old objects go and the new scene arrives
  // within a single Step.
  sm.SetFrameBudget(0);
  sm.LoadScene(2);
  t.Step();
  EXPECT_FALSE(sm.IsLoading());
  EXPECT_NE(t->Find("Other"), nullptr);
  EXPECT_EQ(t->Find("o0"), nullptr);
}

TEST_F(SceneLoadTest, PlainSingleLoadDuringAnAsyncLoadLeavesTheLoadingSceneAlone) {
  auto& sm = t->scenes();
  sm.SetFrameBudget(1e-9);
  auto op = sm.LoadSceneAsync(3, LoadSceneMode::Additive);
  t.StepAfterWorkers(2);
  // Progress above zero on an unfinished load means that the single load below arrives while scene
  // 3 is half built.
  ASSERT_GT(op->progress(), 0.0f);
  ASSERT_FALSE(op->isDone());
  sm.LoadScene(2);
  t.Step();
  EXPECT_NE(t->Find("Other"), nullptr);
  StepUntilDone(op);
  ASSERT_TRUE(op->isDone());
  Scene s = sm.GetSceneByBuildIndex(3);
  ASSERT_TRUE(s.IsValid());
  EXPECT_EQ(s.GetRootGameObjects().size(), 40u);
  // Looks up the child of the last root in the file, which shows that neither the objects made
  // before the single load nor those made after it were lost.
  EXPECT_NE(t->Find("o39/o39c"), nullptr);
}

TEST_F(SceneLoadTest, IndexWithoutASceneGivesNoHandle) {
  auto& sm = t->scenes();
  // The build list has eight entries, 0 to 7, so -1, 8 and 1000 lie outside it.
  for (int index : {-1, 4, 8, 1000}) {
    SCOPED_TRACE(index);
    t.log.Clear();
    EXPECT_EQ(sm.LoadSceneAsync(index), nullptr);
    EXPECT_EQ(t.log.Count(LogLevel::Error), 1);
    sm.LoadScene(index);
    t.Step();
    // The log is cleared for each index, so the count is 1 after the asynchronous request and 2
    // after the plain one. Each refused load logs exactly one error.
    EXPECT_EQ(t.log.Count(LogLevel::Error), 2);
    EXPECT_EQ(sm.UnloadSceneAsync(index), nullptr);
    EXPECT_FALSE(sm.GetSceneByBuildIndex(index).IsValid());
  }
  EXPECT_FALSE(sm.IsLoading());
}

TEST_F(SceneLoadTest, MissingSceneFileLoadsEmptyWithAnErrorNamingIt) {
  auto op = t->scenes().LoadSceneAsync(5, LoadSceneMode::Additive);
  // A file that cannot be found still gives a handle, and the load runs to its end, so code
  // waiting on the handle does not hang.
  ASSERT_TRUE(op);
  StepUntilDone(op);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(t.log.Contains("scenes/missing.json"));
  EXPECT_TRUE(t->scenes().GetSceneByBuildIndex(5).IsValid());
}

TEST_F(SceneLoadTest, UnloadDestroysTheScenesObjectsAtFrameEnd) {
  auto& sm = t->scenes();
  sm.LoadScene(0);
  // Both loads are queued and take effect in the same Step. The single one has to come first,
  // since it replaces the scenes that are loaded.
  sm.LoadScene(1, LoadSceneMode::Additive);
  t.Step();
  Ref<GameObject> extra(t->Find("Extra"));
  auto op = sm.UnloadSceneAsync(1);
  ASSERT_TRUE(op);
  EXPECT_TRUE(extra);
  t.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(extra);
  EXPECT_FALSE(sm.GetSceneByBuildIndex(1).IsValid());
  EXPECT_NE(t->Find("Plain"), nullptr);
}

TEST_F(SceneLoadTest, BigUnloadSpreadsOverFramesAndFinishesOnce) {
  auto& sm = t->scenes();
  sm.RegisterBuilder("code/big", [](Engine& e, Scene s) {
    // Makes 100 roots with 200 children each, 100 + 20000 objects; BigHooks below brings the scene
    // to 20101, the number the object count must drop by at the end.
    for (int r = 0; r < 100; ++r) {
      GameObject* root = e.world().Create("BigRoot", s.handle());
      for (int c = 0; c < 200; ++c) e.world().Create("BigChild", s.handle())->transform().SetParent(&root->transform());
    }
    e.world().Create("BigHooks", s.handle())->AddComponent<Hooks>("BigHooks");
  });
  sm.SetBuildList({"code/start", "code/big"});
  sm.LoadScene(0);
  sm.LoadScene(1, LoadSceneMode::Additive);
  t.Step();
  const std::size_t before = t->world().objectCount();
  int unloadedReports = 0;
  // Registered with `this` as owner so that the last line can take it off again: it captures a
  // local counter, while the engine lives on in the fixture after the test body returns.
  sm.sceneUnloaded.Add([&](Scene s) { unloadedReports += s.buildIndex() == 1; }, this);
  sm.SetFrameBudget(0.0001);
  trace.clear();
  auto op = sm.UnloadSceneAsync(1);
  ASSERT_TRUE(op);
  t.Step();
  // Twenty thousand objects do not go in a tenth of a millisecond: the scene is still
  // there, loaded, with fewer objects, and the handle waits.
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(sm.GetSceneByBuildIndex(1).isLoaded());
  EXPECT_LT(t->world().objectCount(), before);
  // The same handle comes back, so a repeated request neither starts a second unload nor leads to
  // a second report.
  EXPECT_EQ(sm.UnloadSceneAsync(1), op) << "asking again gives the same unload";
  // Starts at 1 because one frame of the unload was already stepped above.
  int frames = 1;
  while (!op->isDone() && frames < 5000) {
    t.Step();
    ++frames;
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_GT(frames, 2);
  EXPECT_FALSE(sm.GetSceneByBuildIndex(1).IsValid());
  EXPECT_EQ(t->world().objectCount(), before - 20101);
  EXPECT_EQ(unloadedReports, 1);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "BigHooks.OnDestroy"), trace.end());
  EXPECT_NE(t->Find("Plain"), nullptr);
  sm.sceneUnloaded.RemoveOwner(this);
}

TEST_F(SceneLoadTest, CountedBudgetsTakeTheSameFramesHoweverFastTheWallClockRuns) {
  // A counting work clock charges each object made or destroyed, and the wall clock's
  // pace (here a million times too fast, as on a very busy machine) changes nothing.
  auto& sm = t->scenes();
  t->workClock().SetCountsWork(true);
  // Runs one load and one unload of many.json at the given wall clock rate and returns the frames
  // each took. The scene is gone again afterwards, so the second call starts from the same state
  // as the first.
  auto framesOf = [&](double wallRate) {
    t->workClock().SetWallRateForTesting(wallRate);
    // Sixteen objects a frame (the clock is looked at every 8 made, every 16 destroyed):
    // the 80 of many.json (40 roots, 40 children) in five.
    sm.SetFrameBudget(15.5 * WorkClock::OBJECT_CREATED_S);
    auto load = sm.LoadSceneAsync(3, LoadSceneMode::Additive);
    const size_t loadFrames = StepUntilDone(load).size();
    sm.SetFrameBudget(15.5 * WorkClock::OBJECT_DESTROYED_S);
    auto unload = sm.UnloadSceneAsync(3);
    size_t unloadFrames = 0;
    for (; unload && !unload->isDone() && unloadFrames < 200; ++unloadFrames) t.Step();
    EXPECT_TRUE(load->isDone() && unload && unload->isDone());
    return std::pair(loadFrames, unloadFrames);
  };
  const auto calm = framesOf(1.0);
  EXPECT_EQ(framesOf(1e6), calm);
  EXPECT_GE(calm.first, 5u) << "a load of 80 objects at 16 a frame";
  EXPECT_EQ(calm.second, 5u) << "an unload of 80 objects at 16 a frame";
}

TEST_F(SceneLoadTest, WhileInPlayAnUnloadTakesTheStreamingBudgetAndASingleLoadEndsPlay) {
  // 2 000 objects at 3 us each on a counting clock: a 2 ms budget takes them in three
  // frames, the 0.5 ms one while the game is played in a dozen; a single-mode load,
  // behind its held picture, has the whole budget again.
  auto& sm = t->scenes();
  sm.RegisterBuilder("code/zone", [](Engine& e, Scene s) {
    for (int i = 0; i < 2000; ++i) e.world().Create("ZoneObject", s.handle());
  });
  sm.SetBuildList({"code/start", "code/zone"});
  sm.LoadScene(0);
  t.Step();
  t->workClock().SetCountsWork(true);
  sm.SetFrameBudget(0.002);
  auto unloadFrames = [&](bool inPlay) {
    // Each run loads the zone afresh, so both unloads face the same 2000 objects.
    sm.LoadScene(1, LoadSceneMode::Additive);
    t.Step();
    t->workClock().SetInPlay(inPlay);
    auto op = sm.UnloadSceneAsync(1);
    int frames = 0;
    for (; op && !op->isDone() && frames < 100; ++frames) t.Step();
    EXPECT_TRUE(op && op->isDone());
    return frames;
  };
  const int outOfPlay = unloadFrames(false);
  const int inPlay = unloadFrames(true);
  EXPECT_LE(outOfPlay, 4);
  // Checked every 16 objects, 2 ms at 3 us allows 672 a frame and takes 3 frames; 0.5 ms allows
  // 176 and takes 12. The demand for three times as many leaves room for small differences.
  EXPECT_GE(inPlay, 3 * outOfPlay) << "a quarter of the budget a frame";
  EXPECT_TRUE(t->workClock().inPlay());
  sm.LoadScene(0);
  // No Step comes in between: asking for a single load ends play at once, before the load itself
  // has run.
  EXPECT_FALSE(t->workClock().inPlay());
}

TEST_F(SceneLoadTest, DestroyedReferencesReadEmpty) {
  GameObject* a = t.Create("a");
  auto* h = a->AddComponent<Hooks>();
  Ref<GameObject> ra(a);
  Ref<Hooks> rh(h);
  // A reference to the base type made from another Ref has to follow the same component and go
  // empty along with it.
  Ref<Component> rbase(rh);

  t->Destroy(h);
  EXPECT_TRUE(rh) << "Destroy waits for the end of the frame";
  EXPECT_EQ(a->GetComponent<Hooks>(), nullptr) << "but the component is no longer found";
  t.Step();
  EXPECT_FALSE(rh);
  EXPECT_FALSE(rbase);
  EXPECT_TRUE(ra);

  GameObject* child = t.Create("child");
  child->transform().SetParent(&a->transform());
  Ref<GameObject> rchild(child);
  // Unlike Destroy above, this takes effect within the call, so the references are checked without
  // a Step.
  t->DestroyImmediate(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rchild) << "children die with their parent";
  EXPECT_EQ(ra.Get(), nullptr);
  // A reference whose object has died compares equal to one that never pointed at anything.
  EXPECT_TRUE(ra == Ref<GameObject>());

  // A new object may reuse the slot; the old reference must not come back to life.
  Ref<GameObject> fresh(t.Create("fresh"));
  EXPECT_TRUE(fresh);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rchild);
}

}  // namespace
}  // namespace engine::coretest
