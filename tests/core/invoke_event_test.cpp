// Delayed calls by name in game time, and the multicast Event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_util.h"
#include "platform/core/event.h"

namespace engine::coretest {
namespace {

using Strings = std::vector<std::string>;

// gtest builds a new fixture for each test, so no pending call or game time carries over from one
// test to the next.
class InvokeTest : public ::testing::Test {
 protected:
  Component* c = nullptr;
  void SetUp() override { c = t.Create("caller")->AddComponent<Component>(); }
  testing::TestEngine t;
};

TEST_F(InvokeTest, InvokeRunsOnceAfterItsDelayInGameTime) {
  int calls = 0;
  c->Invoke("Fire", 0.5f, [&] { ++calls; });
  EXPECT_TRUE(c->IsInvoking("Fire"));
  EXPECT_FALSE(c->IsInvoking("Other"));
  // 0.4 s is short of the 0.5 s delay, and the next 0.2 s bring the total to 0.6 s, past it.
  t.StepSeconds(0.4);
  EXPECT_EQ(calls, 0);
  t.StepSeconds(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(c->IsInvoking("Fire"));
  t.StepSeconds(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(InvokeTest, RepeatingCallsRunEveryPeriodAndStopWhenCancelledByName) {
  int rep = 0, once = 0;
  c->InvokeRepeating("Tick", 0.25f, 0.25f, [&] { ++rep; });
  c->Invoke("Once", 10, [&] { ++once; });
  // Calls fall due at 0.25, 0.5, 0.75 and 1.0 s. The extra 0.01 s keeps the fourth inside the run,
  // well before a fifth at 1.25 s.
  t.StepSeconds(1.01);
  EXPECT_EQ(rep, 4);
  c->CancelInvoke("Tick");
  EXPECT_FALSE(c->IsInvoking("Tick"));
  EXPECT_TRUE(c->IsInvoking("Once"));
  t.StepSeconds(1);
  EXPECT_EQ(rep, 4);
  // Without a name it drops what the component still has pending, here "Once", which was due at 10
  // s and would otherwise run in the steps below.
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking("Once"));
  t.StepSeconds(10);
  EXPECT_EQ(once, 0);
}

TEST_F(InvokeTest, TimeScaleZeroHoldsDelayedCalls) {
  int calls = 0;
  c->Invoke("Fire", 0.5f, [&] { ++calls; });
  t->time().SetTimeScale(0);
  t.StepSeconds(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(c->IsInvoking("Fire"));
  t->time().SetTimeScale(1);
  // The two seconds at scale 0 used up none of the delay, so the full 0.5 s must still pass.
  t.StepSeconds(0.6);
  EXPECT_EQ(calls, 1);
}

TEST_F(InvokeTest, CallsDieWithTheirComponent) {
  int calls = 0;
  c->InvokeRepeating("Tick", 0, 0.1f, [&] { ++calls; });
  t.Step();
  EXPECT_EQ(calls, 1);
  t->Destroy(c->gameObject());
  t.Step();  // the call of this frame still runs: destroys take effect at the frame's end
  // Read after the frame of the destroy, because that frame may still add a call.
  int seen = calls;
  t.StepSeconds(1);
  EXPECT_EQ(calls, seen);
}

TEST_F(InvokeTest, ACallMayScheduleTheNextOneUnderItsOwnName) {
  int calls = 0;
  // The lambda captures the variable that holds it, so `again` must stay in scope while calls are
  // pending. Runs one and two schedule a successor and run three does not, which leaves the name
  // free.
  std::function<void()> again = [&] {
    ++calls;
    if (calls < 3) c->Invoke("Again", 0.1f, again);
  };
  c->Invoke("Again", 0.1f, again);
  t.StepSeconds(1);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(c->IsInvoking("Again"));
}

TEST(EventTest, HandlersAreAddedAndRemovedByIdAndByOwner) {
  Event<int> e;
  e.Raise(1);  // nobody listens: nothing happens
  Strings got;
  // Only the addresses matter, as owner keys.
  int ownerA = 0, ownerB = 0;
  auto id1 = e.Add([&](int v) { got.push_back("a1:" + std::to_string(v)); }, &ownerA);
  e.Add([&](int v) { got.push_back("a2:" + std::to_string(v)); }, &ownerA);
  auto id3 = e.Add([&](int v) { got.push_back("b:" + std::to_string(v)); }, &ownerB);
  e.Raise(7);
  EXPECT_EQ(got, (Strings{"a1:7", "a2:7", "b:7"}));
  got.clear();
  e.Remove(id1);
  e.Raise(8);
  EXPECT_EQ(got, (Strings{"a2:8", "b:8"}));
  got.clear();
  e.RemoveOwner(&ownerA);
  EXPECT_FALSE(e.HasOwner(&ownerA));
  e.Raise(9);
  EXPECT_EQ(got, (Strings{"b:9"}));
  e.Remove(id3);
  e.Remove(id3);  // twice is harmless
  EXPECT_FALSE(e.HasHandlers());
  e.RemoveOwner(nullptr);  // removes nothing, crashes nothing
  e.Raise(10);
  EXPECT_EQ(got, (Strings{"b:9"}));
}

TEST(EventTest, ChangesDuringARaiseApplyToLaterHandlersAndTheNextRaise) {
  Event<> e;
  Strings got;
  // Captured by reference, since the id exists only after the first handler has been added.
  Event<>::Id second = 0;
  e.Add([&] {
    got.push_back("first");
    e.Remove(second);
    e.Add([&] { got.push_back("added"); });
  });
  second = e.Add([&] { got.push_back("second"); });
  e.Raise();
  EXPECT_EQ(got, (Strings{"first"})) << "removed handlers are skipped at once, added ones wait";
  got.clear();
  // The first handler adds another "added" here too, but that one waits again, so the list shows
  // just one.
  e.Raise();
  EXPECT_EQ(got, (Strings{"first", "added"}));
}

}  // namespace
}  // namespace engine::coretest
