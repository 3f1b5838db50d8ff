// Routines: first step at once, names, stopping, nesting, awaitables and time scale 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_util.h"
#include "platform/core/routine.h"

namespace engine::coretest {
namespace {

using Strings = std::vector<std::string>;

// Counts one per frame into `*n` forever.
Routine CountFrames(int* n) {
  // Counts before it waits, so the call that starts the routine already adds one. It has no end of
  // its own and runs until it is stopped, and `n` must stay valid until then.
  for (;;) {
    ++*n;
    co_await NextFrame{};
  }
}

// "begin" is logged in the first step and "end" after `frames` more frames; with 0 it ends without
// suspending. The name is taken by value because the coroutine keeps its own copy across waits,
// where a reference to a temporary would dangle.
Routine Steps(Strings* out, std::string name, int frames) {
  out->push_back(name + ".begin");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  out->push_back(name + ".end");
}

// Awaiting a routine runs its first step at once, so "inner.begin" follows "outer.begin" before
// any frame passes.
Routine Outer(Strings* out, int childFrames) {
  out->push_back("outer.begin");
  co_await Steps(out, "inner", childFrames);
  out->push_back("outer.after");
  co_await NextFrame{};
  out->push_back("outer.end");
}

Routine WaitFor(RoutineHandle h, Strings* out) {
  co_await h;
  out->push_back("waiter.resumed");
}

// Holds the operation by value, so it stays alive during the wait. `op` may be null, hence the
// check before isDone. The frame number is stored before the log entry, so a test that sees the
// entry can read the frame.
Routine WaitLoad(std::shared_ptr<AsyncOperation> op, Strings* out, long* frame) {
  co_await op;
  *frame = Engine::Current().time().frameCount();
  out->push_back(std::string("load.") + (op && op->isDone() ? "done" : "none"));
}

Routine WaitGame(float s, bool* done) {
  co_await WaitForSeconds{s};
  *done = true;
}

Routine WaitReal(float s, bool* done) {
  co_await WaitForSecondsRealtime{s};
  *done = true;
}

// Takes a pointer so that each check reads the flag's current value, not the one at the start.
Routine WaitCondition(const bool* flag, bool* done) {
  co_await WaitUntil{[flag] { return *flag; }};
  *done = true;
}

class RoutineTest : public ::testing::Test {
 protected:
  // Every call makes a new object with a bare component, so two owners can hold routines of the
  // same name.
  Component* NewOwner(const char* name = "owner") { return t.Create(name)->AddComponent<Component>(); }
  testing::TestEngine t;
  Strings out;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
  Component* c = NewOwner();
  int n = 0;
  RoutineHandle h = c->StartRoutine(CountFrames(&n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(h.IsRunning());
  t.Step(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatNameAndStopAllStopsTheRest) {
  Component* c = NewOwner();
  int a = 0, b = 0, other = 0;
  c->StartRoutine(CountFrames(&a), "a");
  c->StartRoutine(CountFrames(&b), "b");
  Component* d = NewOwner("other");
  d->StartRoutine(CountFrames(&other), "a");
  c->StopRoutine("a");
  t.Step(2);
  // Only the first step at the start counted for a. The others ran that step plus two frames, 1 +
  // 2 = 3.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(other, 3) << "names belong to their component";
  c->StopAllRoutines();
  t.Step(2);
  EXPECT_EQ(b, 3);
  // The other component is untouched by StopAllRoutines on c and goes on from 3 to 5.
  EXPECT_EQ(other, 5);
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponentOrWhenTheObjectIsDeactivated) {
  GameObject* go = t.Create("go");
  Component* c = go->AddComponent<Component>();
  int n = 0;
  c->StartRoutine(CountFrames(&n));
  c->SetEnabled(false);
  t.Step();
  EXPECT_EQ(n, 2) << "a disabled component keeps its routines";
  c->SetEnabled(true);

  go->SetActive(false);
  t.Step();
  go->SetActive(true);
  // Three frames have passed since the deactivation, one of them inactive and two active, and none
  // may add to n.
  t.Step(2);
  EXPECT_EQ(n, 2) << "deactivating the object stops them for good";

  int m = 0;
  RoutineHandle h = c->StartRoutine(CountFrames(&m));
  // Destroys only the component; the object stays. The routine may still step in the frame of the
  // destroy, so m is 1 or 2 and must then stand still.
  t->Destroy(c);
  t.Step(2);
  EXPECT_LE(m, 2);
  int seen = m;
  t.Step(2);
  EXPECT_EQ(m, seen);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, NestedRoutineRunsAndTheCallerGoesOnInTheFrameItEnds) {
  Component* c = NewOwner();
  c->StartRoutine(Outer(&out, 2));
  EXPECT_EQ(out, (Strings{"outer.begin", "inner.begin"}));
  // The inner routine needs two frames. Its end and "outer.after" share the second one, and the
  // outer routine's own wait takes the third.
  t.Step();
  EXPECT_EQ(out.size(), 2u);
  t.Step();
  EXPECT_EQ(out, (Strings{"outer.begin", "inner.begin", "inner.end", "outer.after"}));
  t.Step();
  EXPECT_EQ(out.back(), "outer.end");
}

TEST_F(RoutineTest, NestedRoutineThatEndsOnItsFirstStepDoesNotCostAFrame) {
  Component* c = NewOwner();
  RoutineHandle h = c->StartRoutine(Outer(&out, 0));
  EXPECT_EQ(out, (Strings{"outer.begin", "inner.begin", "inner.end", "outer.after"}));
  t.Step();
  EXPECT_EQ(out.back(), "outer.end");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StoppingTheCallerStopsTheNestedRoutine) {
  Component* c = NewOwner();
  c->StartRoutine(Outer(&out, 3), "outer");
  c->StopRoutine("outer");
  // Five frames are more than the 3 + 1 both routines would need, so a survivor would have logged
  // its end.
  t.Step(5);
  EXPECT_EQ(out, (Strings{"outer.begin", "inner.begin"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsUntilThatRoutineEnds) {
  Component* c = NewOwner();
  RoutineHandle worker = c->StartRoutine(Steps(&out, "w", 2));
  c->StartRoutine(WaitFor(worker, &out));
  t.Step();
  EXPECT_EQ(out, (Strings{"w.begin"}));
  t.Step();
  EXPECT_EQ(out, (Strings{"w.begin", "w.end", "waiter.resumed"}));

  out.clear();
  c->StartRoutine(WaitFor(worker, &out));
  EXPECT_EQ(out, (Strings{"waiter.resumed"})) << "an ended routine is awaited without a frame";
  out.clear();
  int n = 0;
  RoutineHandle stopped = c->StartRoutine(CountFrames(&n), "endless");
  c->StartRoutine(WaitFor(stopped, &out));
  c->StopRoutine("endless");
  t.Step();
  EXPECT_EQ(out, (Strings{"waiter.resumed"})) << "a stopped routine counts as ended";
}

TEST_F(RoutineTest, AwaitingALoadHandleResumesOnceTheSceneIsLoaded) {
  t->scenes().RegisterBuilder("code/s", [](Engine& e, Scene s) { e.world().Create("InScene", s.handle()); });
  t->scenes().SetBuildList({"code/s"});
  Component* c = NewOwner();
  // Keeps the owner through the scene change; otherwise its waiting routine would end with it.
  c->engine().DontDestroyOnLoad(c->gameObject());
  long frame = -1;
  auto op = t->scenes().LoadSceneAsync(0);
  c->StartRoutine(WaitLoad(op, &out, &frame));
  // The limit of 20 makes a load that never finishes fail at the check below instead of looping
  // forever.
  t.StepUntil([&] { return !out.empty(); }, 20);
  ASSERT_EQ(out, (Strings{"load.done"}));
  EXPECT_NE(t->Find("InScene"), nullptr);

  out.clear();
  long started = t->time().frameCount();
  c->StartRoutine(WaitLoad(nullptr, &out, &frame));
  EXPECT_TRUE(out.empty()) << "a missing handle still waits";
  t.Step();
  EXPECT_EQ(out, (Strings{"load.none"}));
  EXPECT_EQ(frame, started + 1) << "one frame";
}

TEST_F(RoutineTest, AtTimeScaleZeroGameWaitsStandStillAndRealWaitsRun) {
  Component* c = NewOwner();
  bool game = false, real = false, gameLater = false;
  t->time().SetTimeScale(0);
  c->StartRoutine(WaitGame(1.0f, &game));
  c->StartRoutine(WaitReal(1.0f, &real));
  // The real wait needs 1 s: not done at 0.9, done at 1.1. The game wait gains nothing from all
  // 4.1 s at scale 0 and needs its whole second after the scale returns to 1.
  t.StepSeconds(0.9);
  EXPECT_FALSE(real);
  t.StepSeconds(0.2);
  EXPECT_TRUE(real);
  t.StepSeconds(3);
  EXPECT_FALSE(game);
  t->time().SetTimeScale(1);
  t.StepSeconds(0.9);
  EXPECT_FALSE(game);
  t.StepSeconds(0.2);
  EXPECT_TRUE(game);
  t->time().SetTimeScale(2);
  c->StartRoutine(WaitGame(1.0f, &gameLater));
  // At scale 2, 0.55 s of real time is 1.1 s of game time, enough for the 1 s wait.
  t.StepSeconds(0.55);
  EXPECT_TRUE(gameLater) << "game time runs at the time scale";
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAndIsReadyAtOnceWhenTrue) {
  Component* c = NewOwner();
  bool flag = false, done = false;
  c->StartRoutine(WaitCondition(&flag, &done));
  t.Step(3);
  EXPECT_FALSE(done);
  flag = true;
  t.Step();
  EXPECT_TRUE(done);
  done = false;
  // The flag is already true, so the routine finishes inside StartRoutine and no step is needed.
  c->StartRoutine(WaitCondition(&flag, &done));
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine::coretest
