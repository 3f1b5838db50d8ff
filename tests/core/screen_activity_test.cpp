// Drawing only changed frames: what counts as a change, what keeps frames coming, and
// when timers are due, on an engine that skips unchanged frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core_test_util.h"
#include "platform/core/routine.h"

namespace engine::coretest {
namespace {

// Counts the frames that were drawn.
class DrawCounter : public EngineSystem {
 public:
  int* drawn = nullptr;
  void OnRender() override { ++*drawn; }
};

Routine WaitGame(float s) { co_await WaitForSeconds{s}; }
Routine WaitReal(float s) { co_await WaitForSecondsRealtime{s}; }
Routine EveryFrame() {
  for (;;) co_await NextFrame{};
}

class ScreenActivityTest : public ::testing::Test {
 protected:
  ScreenActivityTest() {
    auto counter = std::make_unique<DrawCounter>();
    counter->drawn = &drawn;
    t->AddSystem(std::move(counter));
    t->SetSkipUnchangedFrames(true);
    box = t.Create("box");
    box->AddComponent<Hooks>();
    t.Step(3);  // the first frame draws; the objects settle
    drawn = 0;
  }
  // Whether one more frame was drawn.
  bool Draws() {
    const int before = drawn;
    t.Step();
    return drawn > before;
  }
  ScreenActivity& activity() { return t->activity(); }

  testing::TestEngine t;
  GameObject* box = nullptr;
  int drawn = 0;
};

TEST_F(ScreenActivityTest, OnlyAChangeThatShowsDrawsAFrame) {
  EXPECT_FALSE(Draws()) << "nothing changed";
  box->transform().SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(Draws());
  box->transform().SetLocalPosition({1, 0, 0});
  EXPECT_FALSE(Draws()) << "the same place again is no move";
  box->transform().SetLocalEulerAngles({0, 30, 0});
  EXPECT_TRUE(Draws());
  box->SetActive(false);
  EXPECT_TRUE(Draws()) << "an object that goes";
  GameObject* other = t.Create("other");
  other->AddComponent<Hooks>();
  EXPECT_TRUE(Draws()) << "a component that appears";
  EXPECT_FALSE(Draws());
  t->Destroy(other);
  EXPECT_FALSE(Draws()) << "it is still there in the frame that destroys it";
  EXPECT_TRUE(Draws()) << "and gone in the next";
  t->mainThread().Post([] {});
  EXPECT_TRUE(Draws()) << "what a worker hands over";
  EXPECT_FALSE(Draws());
}

TEST_F(ScreenActivityTest, WithoutSkippingEveryFrameIsDrawn) {
  t->SetSkipUnchangedFrames(false);
  t.Step(4);
  EXPECT_EQ(drawn, 4);
}

TEST_F(ScreenActivityTest, TimersReportWhenTheyAreDue) {
  Hooks* owner = box->AddComponent<Hooks>();
  t.Step();
  EXPECT_EQ(activity().wakeAt(), ScreenActivity::NEVER);
  EXPECT_FALSE(activity().busy());

  const double now = t->time().realtimeSinceStartup();
  owner->StartRoutine(WaitReal(2.0f));
  owner->Invoke("later", 1.0f, [] {});
  t->time().SetTimeScale(0.5f);
  owner->StartRoutine(WaitGame(0.25f));  // 0.5 s of real time at half speed
  t.Step(1, 0.0);
  EXPECT_NEAR(activity().wakeAt(), now + 0.5, 1e-6);

  // Game time stands still at scale 0: only the real-time wait is due.
  t->time().SetTimeScale(0);
  t.Step(1, 0.0);
  EXPECT_NEAR(activity().wakeAt(), now + 2.0, 1e-6);

  owner->StartRoutine(EveryFrame());
  t.Step(1, 0.0);
  EXPECT_TRUE(activity().busy()) << "a routine that goes on every frame";
}

TEST_F(ScreenActivityTest, AChangeAfterTheDrawingCountsForTheNextFrame) {
  activity().Changed();
  EXPECT_TRUE(activity().TakeChanged());
  EXPECT_FALSE(activity().TakeChanged());
  // Reported between frames (a scripted click, an event): the next frame draws.
  activity().Changed();
  EXPECT_TRUE(Draws());
}

}  // namespace
}  // namespace engine::coretest
