// The same scripted game played twice in fixed step gives the same game, frame by frame,
// however long the machine takes over each frame's work: from the menu into traffic mode,
// then along the road north out of City_A on the gas until the forest has streamed in and
// City_A gone.
// The second run plays on a wall clock a thousand times too fast, as on a machine that
// is that much busier; a frame budget read from the wall clock would then let far less
// into each frame, and the zones would load in other frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/manager_scenario_loader.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_lanes.h"
#include "scripted_game.h"
#include "vehicle/manager_car_loader.h"
#include "world/world_generator.h"
#include "zone_lane_driver.h"

namespace tarmac::e2e {
namespace {

constexpr int CITY_A = 5;
constexpr int FOREST = 7;
constexpr float FOREST_EDGE = 800.0f;
// On the road north out of City_A, before its unload band (z = 596..606) and the forest's
// load band (645..655); the car leaves at speed, so that the traffic around it cannot
// hold it up before it has crossed both.
const engine::Vec3 DRIVE_START{2.25f, 0.05f, 585.0f};
constexpr float START_SPEED = 25.0f;
// Frames driven on once both zones have changed: the forest's first frames in play.
constexpr int FRAMES_AFTER = 120;

struct DriveRecord {
  // The frame (counted from the first) at which each step was first seen; -1: never.
  long setUp = -1, generated = -1, forestLoadStarted = -1, forestLoaded = -1, cityAUnloaded = -1;
  // One line a frame of the drive: the car's position and speed, the zones loaded, the
  // time scale. Printed exactly, so the slightest drift shows.
  std::vector<std::string> frames;
  // The log with fractional numbers (timings, clock readings) and the run's own data
  // directory taken out.
  std::vector<std::string> log;
};

std::string WithoutRunDetails(std::string line, const std::string& dataDir) {
  for (size_t at; (at = line.find(dataDir)) != std::string::npos;) line.replace(at, dataDir.size(), "DATA");
  static const std::regex fraction("[0-9]+\\.[0-9]+");
  return std::regex_replace(line, fraction, "#");
}

DriveRecord PlayTrafficDrive(double wallRate) {
  DriveRecord run;
  TempDataDir dir;
  // The stand-in ad networks answer on a thread of their own after real-time delays, as
  // the SDKs they stand for do, in whatever frame that is: here none answers in the run.
  ScriptedGame game(dir.path(), ScriptedGame::Options{.consentGiven = true,
                                                      .physics = true,
                                                      .adNetworks = {{"fill", "0"}, {"latency", "600"}}});
  game.engine().workClock().SetWallRateForTesting(wallRate);
  auto frame = [&] { return game.engine().time().frameCount(); };
  EXPECT_TRUE(game.WaitForScene(1));
  if (!game.DriveUntilSetUp("BtTrafficMode")) {
    ADD_FAILURE() << "traffic mode was not set up";
    return run;
  }
  run.setUp = frame();
  EXPECT_TRUE(game.StepUntil([&] { return !WorldGenerator::IsGenerating(game.engine()); }, 3000));
  run.generated = frame();

  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
  auto* lanesHolder = game.engine().world().FindObjectOfType<engine::TrafficLanes>();
  if (!loader || !car || !lanesHolder || !lanesHolder->graph()) {
    ADD_FAILURE() << "no scenario loader, player car or lane graph";
    return run;
  }
  const std::shared_ptr<const engine::LaneGraph> lanes = lanesHolder->graph();
  ZoneLaneDriver driver(*lanes);
  auto* body = car->GetComponent<engine::Rigidbody>();
  body->SetVelocity(engine::Vec3(0.0f));
  body->SetAngularVelocity(engine::Vec3(0.0f));
  car->transform().SetPositionAndRotation(DRIVE_START, engine::Quat(1, 0, 0, 0));
  game.Step(30);
  body->SetVelocity(car->transform().forward() * START_SPEED);

  auto loaded = [&](int index) { return loader->GetSceneFromIndex(index).isLoaded(); };
  game.Play("0 press BtGas\n", 0);
  const char* held = nullptr;
  int after = 0;
  for (int i = 0; i < 3000 && car->transform().position().z < FOREST_EDGE + 20.0f && after < FRAMES_AFTER; ++i) {
    if (run.forestLoaded >= 0 && run.cityAUnloaded >= 0) ++after;
    if (run.forestLoadStarted < 0 && loader->isAsyncLoadRunning())
      run.forestLoadStarted = frame();
    if (run.forestLoaded < 0 && loaded(FOREST) && loader->loadingOperation && loader->loadingOperation->isDone())
      run.forestLoaded = frame();
    if (run.cityAUnloaded < 0 && !loaded(CITY_A)) run.cityAUnloaded = frame();
    const engine::Vec3 at = car->transform().position();
    char line[160];
    std::snprintf(line, sizeof line, "%ld: %.9g %.9g %.9g v %.9g zones %d%d t %g", frame(), at.x, at.y, at.z,
                  glm::length(body->velocity()), loaded(CITY_A), loaded(FOREST),
                  game.engine().time().timeScale());
    run.frames.push_back(line);
    const ZoneLaneDriver::Steer steer = driver.Decide(at, car->transform().forward());
    const char* want = steer == ZoneLaneDriver::Steer::Left ? "A" : steer == ZoneLaneDriver::Steer::Right ? "D" : nullptr;
    if (want == held) {
      game.Step();
      continue;
    }
    std::string script;
    if (held) script += std::string("0 keyup ") + held + "\n";
    if (want) script += std::string("0 keydown ") + want + "\n";
    held = want;
    game.Play(script, 0);
  }
  for (const engine::LogEntry& e : game.log().Entries())
    run.log.push_back(WithoutRunDetails(e.message, dir.path().string()));
  return run;
}

// The first line where two runs part, for a failure message that says where.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return "line " + std::to_string(i) + ":\n  " + a[i] + "\n  " + b[i];
  if (a.size() == b.size()) return "none";
  const auto& longer = a.size() > b.size() ? a : b;
  return "one run has " + std::to_string(a.size()) + " lines, the other " + std::to_string(b.size()) +
         "; the first extra:\n  " + longer[std::min(a.size(), b.size())];
}

TEST(RepeatableRunTest, TrafficDriveAcrossAZoneIsTheSameGameOnABusyMachine) {
  const DriveRecord calm = PlayTrafficDrive(1.0);
  const DriveRecord busy = PlayTrafficDrive(1000.0);
  std::printf("[ repeat   ] set up at frame %ld, content in at %ld; forest loading from frame %ld, done at %ld; "
              "City_A gone at %ld; %zu frames of driving\n",
              calm.setUp, calm.generated, calm.forestLoadStarted, calm.forestLoaded, calm.cityAUnloaded,
              calm.frames.size());
  if (!calm.frames.empty()) std::printf("[ repeat   ] last: %s\n", calm.frames.back().c_str());
  // The drive really crossed the boundary: the forest came and City_A went.
  ASSERT_GE(calm.forestLoaded, 0) << "the forest never finished loading";
  ASSERT_GE(calm.cityAUnloaded, 0) << "City_A never went";

  EXPECT_EQ(busy.setUp, calm.setUp);
  EXPECT_EQ(busy.generated, calm.generated);
  EXPECT_EQ(busy.forestLoadStarted, calm.forestLoadStarted);
  EXPECT_EQ(busy.forestLoaded, calm.forestLoaded);
  EXPECT_EQ(busy.cityAUnloaded, calm.cityAUnloaded);
  EXPECT_TRUE(busy.frames == calm.frames) << "first difference: " << FirstDifference(calm.frames, busy.frames);
  EXPECT_TRUE(busy.log == calm.log) << "first difference: " << FirstDifference(calm.log, busy.log);
}

}  // namespace
}  // namespace tarmac::e2e
