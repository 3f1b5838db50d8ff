// Frame pacing on a clock of the test's own: frames are spaced by the interval, a late
// frame does not make the next ones rush, and 0 paces nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/frame_pacer.h"
#include "platform/runtime/launch_options.h"

namespace engine {
namespace {

struct FakeTime {
  double now = 100.0;
  std::vector<double> sleeps;  // the times slept until
  FramePacer Pacer(double fps) {
    return FramePacer(fps, [this] { return now; }, [this](double at) {
      sleeps.push_back(at);
      now = at;
    });
  }
};

TEST(FramePacer, SpacesFramesByTheIntervalAndStartsAnewAfterALateOne) {
  FakeTime t;
  FramePacer pacer = t.Pacer(50);  // 20 ms
  // Frames that take 5 ms each are held to one every 20 ms.
  for (int i = 0; i < 3; ++i) {
    t.now += 0.005;
    pacer.Wait();
  }
  ASSERT_EQ(t.sleeps.size(), 3u);
  EXPECT_NEAR(t.sleeps[1] - t.sleeps[0], 0.020, 1e-9);
  EXPECT_NEAR(t.sleeps[2] - t.sleeps[1], 0.020, 1e-9);
  // A 100 ms hitch: no burst of unpaced frames to catch up, the next waits a full frame.
  t.now += 0.100;
  pacer.Wait();
  EXPECT_EQ(t.sleeps.size(), 3u) << "the late frame itself does not wait";
  const double late = t.now;
  t.now += 0.005;
  pacer.Wait();
  ASSERT_EQ(t.sleeps.size(), 4u);
  EXPECT_NEAR(t.sleeps[3], late + 0.020, 1e-9);
  // A frame a little late (under one interval) is caught up on the schedule.
  t.now += 0.025;
  pacer.Wait();
  EXPECT_EQ(t.sleeps.size(), 4u);
  t.now += 0.005;
  pacer.Wait();
  EXPECT_NEAR(t.sleeps.back(), late + 0.060, 1e-9);
}

TEST(FramePacer, ZeroFpsPacesNothing) {
  FakeTime t;
  FramePacer pacer = t.Pacer(0);
  for (int i = 0; i < 5; ++i) pacer.Wait();
  EXPECT_TRUE(t.sleeps.empty());
  EXPECT_EQ(pacer.interval(), 0.0);
}

TEST(LaunchOptions, FpsDefaultsTo60AndTakesARate) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    double fps;
  } cases[] = {{{"tarmac"}, true, 60}, {{"tarmac", "--fps", "30"}, true, 30}, {{"tarmac", "--fps", "0"}, true, 0},
               {{"tarmac", "--fps", "-1"}, false, 0}, {{"tarmac", "--fps", "fast"}, false, 0},
               {{"tarmac", "--fps"}, false, 0}};
  for (const Case& c : cases) {
    LaunchOptions o;
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    const std::string error = LaunchOptions::Parse(static_cast<int>(argv.size()), argv.data(), o);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(o.fps, c.fps);
    }
  }
}

}  // namespace
}  // namespace engine
