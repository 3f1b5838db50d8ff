// The checkpoint course and the world's small behaviours in the running game, headless,
// with the physics world the executable runs and the real car on the real scene list:
// every mode from the menu has a car that drives; the course shows one gate at a time,
// the arrow points at it and hides in the pause, a lap through all eight gates is timed
// and its best kept across a restart; the tunnel reverb follows the car; the odometer
// counts what the car drove.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/manager_scenario_loader.h"
#include "game_base/converter.h"
#include "game_base/manager_player_settings.h"
#include "menus/manager_game_menu.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_label.h"
#include "platform/vehicle/vehicle_physics.h"
#include "scripted_game.h"
#include "vehicle/arrow.h"
#include "vehicle/checkpoints.h"
#include "vehicle/gui_drive.h"
#include "vehicle/lap_timer.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "vehicle/odometer.h"
#include "vehicle/rotate.h"
#include "world/world_generator.h"

namespace tarmac::e2e {
namespace {

using engine::Vec3;

constexpr int MENU_SCENE = 1;

GUI_Drive* Hud() {
  Manager_Drive* drive = Manager_Drive::instance();
  return drive ? drive->guiDrive.Get() : nullptr;
}

// Degrees between two directions.
float AngleDeg(Vec3 a, Vec3 b) {
  const float c = glm::dot(glm::normalize(a), glm::normalize(b));
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * engine::RAD2DEG;
}

// Drives the car along a polyline of lane points (corners of the course's streets) as a
// player would: the steering keys held toward a point a little ahead on the line, the
// gas key held below the target speed and let go above it, slower near a corner.
class RouteDriver {
 public:
  static constexpr float LOOK_AHEAD = 7.0f;
  static constexpr float CRUISE = 13.0f;
  static constexpr float CORNER = 5.0f;
  static constexpr float CORNER_REACH = 22.0f;

  RouteDriver(ScriptedGame& game, std::vector<Vec3> route) : game_(game), route_(std::move(route)) {}

  // One frame of driving; false once the route's end is reached.
  bool Step(engine::GameObject& car) {
    const Vec3 at = car.transform().position();
    Advance(at);
    if (segment_ + 1 >= route_.size()) {
      Set(nullptr, false, true);
      game_.Step();
      return false;
    }
    const Vec3 aim = PointAhead(at, LOOK_AHEAD);
    const Vec3 fwd = car.transform().forward();
    const Vec3 to = aim - at;
    const float side = (fwd.z * to.x - fwd.x * to.z) / std::max(0.01f, std::hypot(to.x, to.z));
    const char* steer = side > 0.03f ? "D" : (side < -0.03f ? "A" : nullptr);
    const float speed = std::abs(car.GetComponent<engine::VehiclePhysics>()->speed());
    const float toCorner = glm::length(route_[segment_ + 1] - Vec3(at.x, route_[segment_ + 1].y, at.z));
    const float target = toCorner < CORNER_REACH || justTurned_ < 60 ? CORNER : CRUISE;
    // Stuck against a kerb or a wall: back off for a second and a half, wheel the other way.
    stuckFrames_ = speed < 0.3f ? stuckFrames_ + 1 : 0;
    if (stuckFrames_ > 90) reversing_ = 90, stuckFrames_ = 0, ++recoveries_;
    if (reversing_ > 0) {
      --reversing_;
      Set(steer == nullptr ? nullptr : (steer[0] == 'D' ? "A" : "D"), false, true);
    } else {
      Set(steer, speed < target, speed > target + 3.0f);
    }
    game_.Step();
    ++justTurned_;
    return true;
  }
  void Stop() {
    Set(nullptr, false, false);
    game_.Step();
  }

 private:
  void Advance(Vec3 at) {
    // On to the next leg once the car is past the current leg's end.
    while (segment_ + 1 < route_.size()) {
      const Vec3 a = route_[segment_], b = route_[segment_ + 1];
      const Vec3 ab(b.x - a.x, 0, b.z - a.z);
      const float t = glm::dot(Vec3(at.x - a.x, 0, at.z - a.z), ab) / glm::dot(ab, ab);
      if (t < 1.0f && glm::length(Vec3(b.x - at.x, 0, b.z - at.z)) > 4.0f) break;
      ++segment_;
      justTurned_ = 0;
    }
  }
  Vec3 PointAhead(Vec3 at, float ahead) const {
    Vec3 a = route_[segment_], b = route_[segment_ + 1];
    Vec3 ab(b.x - a.x, 0, b.z - a.z);
    const float len = glm::length(ab);
    float along = std::clamp(glm::dot(Vec3(at.x - a.x, 0, at.z - a.z), ab) / len, 0.0f, len) + ahead;
    std::size_t s = segment_;
    float legLength = len;
    while (along > legLength && s + 2 < route_.size()) {
      along -= legLength;
      ++s;
      a = route_[s], b = route_[s + 1];
      ab = Vec3(b.x - a.x, 0, b.z - a.z);
      legLength = glm::length(ab);
    }
    return a + ab / legLength * std::min(along, legLength);
  }
  void Set(const char* steer, bool gas, bool brake) {
    std::string script;
    if (steer != held_) {
      if (held_) script += std::string("0 keyup ") + held_ + "\n";
      if (steer) script += std::string("0 keydown ") + steer + "\n";
      held_ = steer;
    }
    // The pedals on the keyboard: one simulated finger cannot hold two HUD buttons.
    if (gas != gas_) script += gas ? "0 keydown UpArrow\n" : "0 keyup UpArrow\n", gas_ = gas;
    if (brake != brake_) script += brake ? "0 keydown DownArrow\n" : "0 keyup DownArrow\n", brake_ = brake;
    if (!script.empty()) game_.Play(script, 0);
  }

  ScriptedGame& game_;
  std::vector<Vec3> route_;
  std::size_t segment_ = 0;
  int justTurned_ = 1000;
  int stuckFrames_ = 0;
  int reversing_ = 0;
  int recoveries_ = 0;

 public:
  int recoveries() const { return recoveries_; }

 private:
  const char* held_ = nullptr;
  bool gas_ = false, brake_ = false;
};

// The course's lap in City_B (checkpoint_course.json), on the right-hand lanes of its
// streets: north from the start on x = 1400 through gate 0, east on z = -88 (gate 1),
// north on x = 1576 (gate 2), west on z = 176 through the tunnel (gates 3 and 4), south on
// x = 1224 (gates 5 and 6), east on z = -176 (gate 7) and north again through gate 0.
std::vector<Vec3> CourseLap() {
  const float l = 1.6f;  // right of the centre line
  const std::vector<Vec3> corners = {{1400 + l, 0, -235},    {1400 + l, 0, -88 - l}, {1576 + l, 0, -88 - l},
                                     {1576 + l, 0, 176 + l}, {1224 - l, 0, 176 + l}, {1224 - l, 0, -176 - l},
                                     {1400 + l, 0, -176 - l}, {1400 + l, 0, -100}};
  // Each corner cut by a short diagonal across the junction, as a driver takes it.
  constexpr float CUT = 6.0f;
  std::vector<Vec3> route{corners.front()};
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    route.push_back(corners[i] - glm::normalize(corners[i] - corners[i - 1]) * CUT);
    route.push_back(corners[i] + glm::normalize(corners[i + 1] - corners[i]) * CUT);
  }
  route.push_back(corners.back());
  return route;
}

class ModeCars : public ::testing::TestWithParam<const char*> {};

// Every mode's button in the menu leads to a game with the player car on the HUD, which
// drives off on the gas button.
TEST_P(ModeCars, EveryModeFromTheMenuHasACarThatDrives) {
  TempDataDir dir;
  ScriptedGame game(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
  ASSERT_TRUE(game.WaitForScene(MENU_SCENE));
  ASSERT_TRUE(game.DriveFromMenu(GetParam()));
  ASSERT_TRUE(game.StepUntil([&] { return Hud() && Hud()->isCarReady; }, 3000)) << "no car on the HUD";
  engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(game.log().CountContaining("No object tagged"), 0);
  game.Step(60);
  const Vec3 from = car->transform().position();
  game.Play("0 press BtGas\n+4 release BtGas\n", 0);
  EXPECT_GT(std::abs(car->GetComponent<engine::VehiclePhysics>()->speed()), 8.0f);
  EXPECT_GT(glm::length(car->transform().position() - from), 15.0f);
}

INSTANTIATE_TEST_SUITE_P(Menu, ModeCars, ::testing::Values("BtFreeMode", "BtTrafficMode", "BtCheckpointMode"));

class CheckpointCourseE2E : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void Start() {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
    ASSERT_TRUE(game->DriveFromMenu("BtCheckpointMode"));
    ASSERT_TRUE(game->StepUntil([&] { return Hud() && Hud()->isCarReady && Checkpoints::current; }, 3000));
    ASSERT_TRUE(game->StepUntil([&] { return !WorldGenerator::IsGenerating(game->engine()); }, 3000));
    game->Step(60);
    car = Manager_CarLoader::instance()->playerCar();
    course = Checkpoints::current.Get();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(course, nullptr);
  }
  std::vector<int> Shown() {
    std::vector<int> shown;
    for (int i = 0; i < course->count(); ++i)
      if (course->checkpoints[i]->gameObject()->activeSelf()) shown.push_back(i);
    return shown;
  }
  Arrow* TheArrow() { return Checkpoints::arrowStatic.Get(); }
  std::string Label(const char* name) { return game->Find(name)->GetComponent<engine::UILabel>()->text; }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::GameObject* car = nullptr;
  Checkpoints* course = nullptr;
};

// At the start: the car behind the first gate, only that gate shown, its marker
// spinning, the arrow in front of the camera pointing at it; no lap running yet.
TEST_F(CheckpointCourseE2E, CourseStartsAtTheFirstGateWithTheArrowOnIt) {
  EXPECT_EQ(course->count(), 8);
  EXPECT_EQ(Shown(), std::vector<int>{0});
  EXPECT_EQ(Manager_ScenarioLoader::instance()->lastCheckpointActive, 0);
  EXPECT_LT(glm::length(car->transform().position() - Vec3(1402.25f, 0, -235)), 1.0f);

  Arrow* arrow = TheArrow();
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->from.Get(), nullptr);
  EXPECT_TRUE(arrow->gameObject()->activeInHierarchy());
  EXPECT_EQ(arrow->transform().parent(), &arrow->from->transform()) << "the arrow rides under the camera";
  ASSERT_NE(arrow->arrowHelper.Get(), nullptr);
  EXPECT_EQ(arrow->arrowHelper->name(), Arrow::HELPER_NAME);
  EXPECT_EQ(arrow->to.Get(), course->checkpoints[0]->gameObject());
  const Vec3 toGate = course->checkpoints[0]->transform().position() - arrow->arrowHelper->transform().position();
  EXPECT_LT(AngleDeg(arrow->transform().forward(), toGate), 5.0f);
  // In view: ahead of the camera, within its field of view.
  const engine::Transform& cam = arrow->from->transform();
  const Vec3 toArrow = arrow->transform().position() - cam.position();
  std::printf("[ course   ] camera (%.1f, %.1f, %.1f), arrow %.1f m ahead, %.0f degrees off the view axis\n",
              cam.position().x, cam.position().y, cam.position().z, glm::dot(toArrow, cam.forward()),
              AngleDeg(toArrow, cam.forward()));
  EXPECT_LT(AngleDeg(toArrow, cam.forward()), 25.0f);

  auto* marker = course->checkpoints[0]->transform().Find("Marker")->gameObject()->GetComponent<Rotate>();
  ASSERT_NE(marker, nullptr);
  const float before = marker->angle.y;
  const double startedAt = game->engine().time().time();
  game->Step(30);
  const double elapsed = game->engine().time().time() - startedAt;
  EXPECT_NEAR(marker->angle.y - before, elapsed * Rotate::DEGREES_PER_SECOND, 1.0) << "100 degrees a second";
  EXPECT_EQ(Label("LbLapTime"), Converter::EMPTY_TIME);
  EXPECT_EQ(Label("LbBestLap"), Converter::EMPTY_TIME);
  EXPECT_TRUE(game->Find("PnLap")->activeSelf());
}

// The pause hides the arrow; the resume shows it again with a new guide object, which
// starts from the camera's forward direction and turns back onto the gate.
TEST_F(CheckpointCourseE2E, PauseHidesTheArrowAndResumeRebuildsItsGuide) {
  Arrow* arrow = TheArrow();
  ASSERT_NE(arrow, nullptr);
  const engine::ObjectHandle oldHelper = arrow->arrowHelper->handle();
  game->Play("0 click BtPause\n", 2);
  EXPECT_TRUE(Manager_GameMenu::instance()->gameIsPaused);
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  Manager_GameMenu::instance()->Resume();
  EXPECT_TRUE(arrow->gameObject()->activeSelf());
  ASSERT_NE(arrow->arrowHelper.Get(), nullptr);
  EXPECT_NE(arrow->arrowHelper->handle(), oldHelper);
  EXPECT_EQ(arrow->arrowHelper->transform().localRotation(), engine::Quat(1, 0, 0, 0))
      << "a new guide looks along the camera";
  game->Step(120);
  const Vec3 toGate = course->checkpoints[0]->transform().position() - arrow->arrowHelper->transform().position();
  EXPECT_LT(AngleDeg(arrow->transform().forward(), toGate), 5.0f);
}

// A traffic car driven through the active gate does not move the course on: the gates'
// layer pairs with the player car only.
TEST_F(CheckpointCourseE2E, ATrafficCarThroughTheGateDoesNotAdvanceTheCourse) {
  const Vec3 gate = course->checkpoints[0]->transform().position();
  engine::GameObject* other =
      game->engine().Instantiate(engine::TemplateRef{"templates/cars/traffic_sedan.json"}, gate + Vec3(2, 0.3f, -12),
                                 engine::Quat(1, 0, 0, 0));
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->layer(), game->engine().layers().NameToLayer("Traffic"));
  auto* body = other->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  for (int i = 0; i < 120; ++i) {
    body->SetVelocity(Vec3(0, body->velocity().y, 12));
    game->Step();
  }
  EXPECT_GT(other->transform().position().z, gate.z + 3) << "the traffic car went through the gate";
  EXPECT_EQ(Shown(), std::vector<int>{0});
}

// A lap on the gas and the steering keys through all eight gates in order and back
// through the first: each gate shows in turn, the tunnel's reverb is on inside it and off
// outside, the lap is timed on the HUD and stored as the best lap, which the HUD shows
// again after a restart.
TEST_F(CheckpointCourseE2E, ALapThroughAllEightGatesIsTimedAndItsBestKept) {
  RouteDriver driver(*game, CourseLap());
  std::vector<int> reached;
  course->OnWaypointReached.Add([&](int i) { reached.push_back(i); }, this);
  auto& audio = engine::AudioSystem::Of(game->engine());
  int inTunnel = 0, inTunnelOn = 0, nearTunnel = 0, nearTunnelOn = 0;
  std::string lapShownMidway;
  int frames = 0;
  while (driver.Step(*car) && frames++ < 60 * 400) {
    const Vec3 at = car->transform().position();
    if (std::abs(at.z - 176) < 6 && at.x > 1330 && at.x < 1380) ++inTunnel, inTunnelOn += audio.reverbActive();
    if (std::abs(at.z - 176) < 6 && ((at.x > 1410 && at.x < 1440) || (at.x > 1260 && at.x < 1300)))
      ++nearTunnel, nearTunnelOn += audio.reverbActive();
    if (reached.size() == 4 && lapShownMidway.empty()) lapShownMidway = Label("LbLapTime");
    if (reached.size() == 9) break;
  }
  driver.Stop();
  std::printf("[ course   ] %zu gates in %d frames (%d times backed off a kerb); car at (%.1f, %.1f)\n",
              reached.size(), frames, driver.recoveries(), car->transform().position().x, car->transform().position().z);
  ASSERT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0})) << "stopped at gate " << course->currentCheckpointIndex;
  EXPECT_EQ(Shown(), std::vector<int>{1});
  EXPECT_EQ(game->log().CountContaining("Se ha intentado activar el checkpoint con indice 8 pero no existe"), 1);
  EXPECT_NE(lapShownMidway, Converter::EMPTY_TIME);

  EXPECT_GT(inTunnel, 0);
  EXPECT_EQ(inTunnelOn, inTunnel) << "reverb on inside the tunnel";
  EXPECT_GT(nearTunnel, 0);
  EXPECT_EQ(nearTunnelOn, 0) << "reverb off outside it";

  auto* timer = Hud()->gameObject()->GetComponent<LapTimer>();
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->lastLap());
  const float lap = *timer->lastLap();
  std::printf("[ course   ] lap %s\n", Converter::GetRaceTimeFromSeconds(lap, true).c_str());
  EXPECT_GT(lap, 30.0f);
  ASSERT_TRUE(timer->BestLap());
  EXPECT_FLOAT_EQ(*timer->BestLap(), lap);
  EXPECT_EQ(Label("LbBestLap"), Converter::GetRaceTimeFromSeconds(lap, true));

  course->OnWaypointReached.RemoveOwner(this);
  game.reset();
  Start();
  EXPECT_EQ(Label("LbBestLap"), Converter::GetRaceTimeFromSeconds(lap, true)) << "the best lap after a restart";
  EXPECT_EQ(Label("LbLapTime"), Converter::EMPTY_TIME);
}

class OdometerE2E : public ::testing::Test {
 protected:
  void Start() {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
    ASSERT_TRUE(game->DriveFromMenu("BtFreeMode"));
    ASSERT_TRUE(game->StepUntil([&] { return Hud() && Hud()->isCarReady; }, 3000));
    game->Step(60);
    car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
    odometer = Hud()->gameObject()->GetComponent<Odometer>();
    ASSERT_NE(odometer, nullptr);
  }
  std::string Label(const char* name) { return game->Find(name)->GetComponent<engine::UILabel>()->text; }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::GameObject* car = nullptr;
  Odometer* odometer = nullptr;
};

// Ten seconds on the gas: the odometer grows by the distance the car covered (summed frame
// by frame here) within 1 %, shows it in km or mi with one decimal, and keeps it across a
// restart.
TEST_F(OdometerE2E, CountsTheDistanceDrivenInThePlayersUnitAndKeepsIt) {
  Start();
  const double before = odometer->meters();
  double driven = 0;
  Vec3 last = car->transform().position();
  game->Play("0 press BtGas\n", 0);
  for (int i = 0; i < 600; ++i) {
    game->Step();
    const Vec3 at = car->transform().position();
    driven += glm::length(at - last);
    last = at;
  }
  game->Play("0 release BtGas\n", 0);
  const double counted = odometer->meters() - before;
  std::printf("[ odometer ] drove %.1f m in 10 s, the odometer counted %.1f m\n", driven, counted);
  EXPECT_GT(driven, 150.0);
  EXPECT_NEAR(counted, driven, driven * 0.01);
  char km[16];
  std::snprintf(km, sizeof km, "%.1f", std::floor(odometer->meters() / 100.0) / 10.0);
  EXPECT_EQ(Label("LbOdometer"), km);
  EXPECT_EQ(Label("LbOdometerUnit"), "KM");

  Manager_PlayerSettings::instance()->SetUnits(Units::MPH);
  Manager_Drive::instance()->Resume();
  game->Step();
  char mi[16];
  std::snprintf(mi, sizeof mi, "%.1f", std::floor(odometer->meters() * Converter::METERS_TO_MI * 10.0) / 10.0);
  EXPECT_EQ(Label("LbOdometer"), mi);
  EXPECT_EQ(Label("LbOdometerUnit"), "MI");

  const double total = odometer->meters();
  game.reset();
  Start();
  EXPECT_NEAR(odometer->meters(), total, 0.5) << "kept across a restart";
  EXPECT_EQ(Label("LbOdometer"), mi);
}

}  // namespace
}  // namespace tarmac::e2e
