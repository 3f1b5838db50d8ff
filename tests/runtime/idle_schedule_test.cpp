// When a window's next frame comes: at once while anything changes, moves or loads;
// otherwise at the first of the due times, never later than the idle tick.
#include <gtest/gtest.h>

#include "platform/core/screen_activity.h"
#include "platform/runtime/frame_stats.h"
#include "platform/runtime/idle_schedule.h"

namespace engine {
namespace {

constexpr double NOW = 10.0;
// Stands for no due time at all and compares greater than any real time in the table.
constexpr double NEVER = ScreenActivity::NEVER;

TEST(IdleSchedule, RunsAtOnceWhileAnythingGoesOnElseSleepsToTheFirstDueTime) {
  struct Case {
    const char* what;
    bool drew, changed, busy;
    double wake, other;
    double expected;
  };
  // Times are offsets from NOW = 10: with a timer at 10.05 and a scripted step at 10.02 the next
  // frame is at 10.02, and a timer at 9 is raised to 10 so the result is never in the past.
  const Case cases[] = {
      {"a drawn frame", true, false, false, NEVER, NEVER, NOW},
      {"a change after the drawing", false, true, false, NEVER, NEVER, NOW},
      {"a tween or a load", false, false, true, NEVER, NEVER, NOW},
      {"still: the idle tick", false, false, false, NEVER, NEVER, NOW + IdleSchedule::IDLE_TICK},
      {"a timer before the tick", false, false, false, NOW + 0.03, NEVER, NOW + 0.03},
      {"a scripted step before the timer", false, false, false, NOW + 0.05, NOW + 0.02, NOW + 0.02},
      {"a timer already due", false, false, false, NOW - 1, NEVER, NOW},
      {"a timer after the tick", false, false, false, NOW + 5, NOW + 3, NOW + IdleSchedule::IDLE_TICK},
  };
  for (const Case& c : cases) {
    ScreenActivity a;
    // Takes any change the new object may already report, so that only the flags of the row count.
    a.TakeChanged();
    if (c.changed) a.Changed();
    if (c.busy) a.Busy();
    if (c.wake < NEVER) a.WakeAt(c.wake);
    EXPECT_DOUBLE_EQ(IdleSchedule::NextFrameAt(a, c.drew, NOW, c.other), c.expected) << c.what;
  }
}

TEST(FrameStats, PercentilesAreNearestRankAndTheSummaryNamesThem) {
  std::vector<double> ms;
  // The samples run downwards so that Percentile has to order them itself. Nearest rank for 0.95
  // of 100 samples is the 95th, 95 ms, with no blending between neighbours.
  for (int i = 100; i >= 1; --i) ms.push_back(i / 1000.0);  // 1..100 ms, out of order
  EXPECT_DOUBLE_EQ(FrameStats::Percentile(ms, 0.50), 0.050);
  EXPECT_DOUBLE_EQ(FrameStats::Percentile(ms, 0.95), 0.095);
  EXPECT_DOUBLE_EQ(FrameStats::Percentile(ms, 0.99), 0.099);
  EXPECT_DOUBLE_EQ(FrameStats::Percentile({0.007}, 0.99), 0.007);
  // With no samples there is no rank to pick, and the answer is 0.
  EXPECT_DOUBLE_EQ(FrameStats::Percentile({}, 0.5), 0.0);

  FrameStats s;
  for (double v : ms) s.AddInterval(v);
  // A single work sample is every percentile at once, hence 4.0 three times; seconds go in and
  // milliseconds come out.
  s.AddWork(0.004);
  s.CountFrame(true);
  s.CountFrame(false);
  EXPECT_EQ(s.Describe(), "frame p50/p95/p99 50.0/95.0/99.0 ms (100 paced), work 4.0/4.0/4.0 ms, 1 of 2 frames drawn");
}

}  // namespace
}  // namespace engine
