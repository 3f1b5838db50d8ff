#pragma once
// A lane change on the country road east of City_A as a player makes it: the car runs up
// to speed on the gas key and holds it there, then the arrow keys steer it over one lane
// and back straight, through the HUD's steering ramps (keys -> HUD buttons -> the car's
// input ramps -> the vehicle's steering). Shared by the end-to-end test and the driving
// harness's game row.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_physics.h"
#include "scripted_game.h"

namespace tarmac::e2e {

struct LaneChangeFigures {
  bool reachedSpeed = false;
  // Seconds from the first steering key until the car is in the new lane and straight.
  float doneS = -1;
  float lateralM = 0;         // how far it moved across at the end
  float peakBodySlipDeg = 0;  // largest angle between where it points and where it goes
  float maxOffCentreM = 0;    // farthest any corner of the car came from the road's centre
  float headingErrorDeg = 0;  // heading at the end against the road's
  bool OnRoad() const { return maxOffCentreM < ROAD_HALF_WIDTH_M; }
  static constexpr float ROAD_HALF_WIDTH_M = 5.5f;  // three 3.5 m lanes and their edges
};

class LaneChangeDriver {
 public:
  // The country road runs along +X from City_A's east edge at x = 401, straight to x = 560
  // (a lane change at speed fits in it) and bending gently after.
  static constexpr float START_X = 405.0f, STRAIGHT_END_X = 560.0f;
  static constexpr float RIGHT_LANE_Z = -3.5f;
  static constexpr float LANE_M = 3.5f;
  static constexpr float HALF_LENGTH_M = 2.05f, HALF_WIDTH_M = 0.85f;
  static constexpr float LOOK_AHEAD_S = 0.45f;

  LaneChangeDriver(ScriptedGame& game, engine::GameObject& car) : game_(game), car_(car) {}

  // Runs up to `kmh` in the right lane, then: `first` held for `firstS`, `second` for
  // `secondS` (the counter-steer), then the keys left alone for 4 s.
  LaneChangeFigures Run(float kmh, const char* first, float firstS, const char* second, float secondS) {
    LaneChangeFigures f;
    Place();
    const float target = kmh / 3.6f;
    f.reachedSpeed = RunUp(target);
    if (!f.reachedSpeed) return f;
    const float z0 = car_.transform().position().z;
    const double start = Now();
    Key("keydown", first);
    Hold(target, firstS, f);
    Key("keyup", first);
    if (second) {
      Key("keydown", second);
      Hold(target, secondS, f);
      Key("keyup", second);
    }
    const float toZ = z0 + (std::string(first) == "LeftArrow" ? LANE_M : -LANE_M);
    while (Now() - start < 6.0 && car_.transform().position().x < STRAIGHT_END_X) {
      Hold(target, 1.0f / 60.0f, f);
      const float z = car_.transform().position().z;
      const bool inLane = std::fabs(z - toZ) < 0.5f && std::fabs(HeadingErrorDeg()) < 2.0f &&
                          std::fabs(LateralSpeed()) < 0.3f;
      if (inLane && f.doneS < 0) f.doneS = static_cast<float>(Now() - start);
    }
    f.lateralM = car_.transform().position().z - z0;
    f.headingErrorDeg = HeadingErrorDeg();
    return f;
  }

  // Runs up to `kmh` in the right lane, then changes to the middle lane as a player does
  // with the arrow keys: steers toward it, no more than `maxTurnDeg` off the road's
  // direction, and taps back straight as the car arrives.
  LaneChangeFigures ChangeLane(float kmh, float maxTurnDeg) {
    LaneChangeFigures f;
    Place();
    const float target = kmh / 3.6f;
    f.reachedSpeed = RunUp(target);
    if (!f.reachedSpeed) return f;
    const float z0 = car_.transform().position().z;
    const float toZ = z0 + LANE_M;
    const double start = Now();
    float lastTurned = -HeadingErrorDeg();
    while (Now() - start < 6.0 && car_.transform().position().x < STRAIGHT_END_X) {
      // Turned toward the new lane (+Z) is a heading below the road's. A driver looks
      // ahead: where the heading will be once the wheels have come back (LOOK_AHEAD_S),
      // and where the car will be then.
      const float now = -HeadingErrorDeg();
      const float turnRate = (now - lastTurned) * 60.0f;
      lastTurned = now;
      const float turned = now + turnRate * LOOK_AHEAD_S;
      const float sideSpeed = LateralSpeed();
      const float zAhead = car_.transform().position().z + sideSpeed * LOOK_AHEAD_S;
      const float want = std::clamp((toZ - zAhead) * 3.0f, -maxTurnDeg, maxTurnDeg);
      Steer(turned < want - 0.5f ? "LeftArrow" : turned > want + 0.5f ? "RightArrow" : nullptr);
      Hold(target, 1.0f / 60.0f, f);
      const float z = car_.transform().position().z;
      const bool inLane = std::fabs(z - toZ) < 0.5f && std::fabs(HeadingErrorDeg()) < 2.0f &&
                          std::fabs(LateralSpeed()) < 0.3f;
      if (inLane && f.doneS < 0) f.doneS = static_cast<float>(Now() - start);
    }
    Steer(nullptr);
    f.lateralM = car_.transform().position().z - z0;
    f.headingErrorDeg = HeadingErrorDeg();
    return f;
  }

  float SpeedMps() const { return car_.GetComponent<engine::VehiclePhysics>()->speed(); }

 private:
  double Now() { return game_.engine().time().realtimeSinceStartup(); }
  void Key(const char* what, const char* key) { game_.Play(std::string("0 ") + what + " " + key + "\n", 0); }

  void Place() {
    auto* body = car_.GetComponent<engine::Rigidbody>();
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
    car_.transform().SetPositionAndRotation({START_X, 0.7f, RIGHT_LANE_Z}, engine::EulerToQuat({0, 90, 0}));
    game_.Step(30);
  }

  // Launched at the speed (the straight is too short to run up to it on the gas), then
  // gas until the wheels have caught up, steering gently back to the lane's line.
  bool RunUp(float target) {
    car_.GetComponent<engine::Rigidbody>()->SetVelocity({target * 1.04f, 0, 0});
    Key("keydown", "UpArrow");
    gas_ = true;
    // The wheels spin up against the road, which takes the extra speed off.
    for (int i = 0; i < 40; ++i) {
      KeepLine();
      const bool want = SpeedMps() < target;
      if (want != gas_) Key(want ? "keydown" : "keyup", "UpArrow"), gas_ = want;
      game_.Step();
    }
    Steer(nullptr);
    return std::fabs(SpeedMps() - target) < 1.5f;
  }

  // Gas on below the speed, off above it, for `seconds`; watches the car.
  void Hold(float target, float seconds, LaneChangeFigures& f) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * 60.0f)));
    for (int i = 0; i < frames; ++i) {
      const bool want = SpeedMps() < target;
      if (want != gas_) Key(want ? "keydown" : "keyup", "UpArrow"), gas_ = want;
      game_.Step();
      f.peakBodySlipDeg = std::max(f.peakBodySlipDeg, std::fabs(BodySlipDeg()));
      f.maxOffCentreM = std::max(f.maxOffCentreM, OffCentre());
    }
  }

  // Holds the arrow that brings the car back to the right lane's line (while running up).
  void KeepLine() {
    const float z = car_.transform().position().z;
    const float aim = (RIGHT_LANE_Z - z) * 0.05f + std::sin(HeadingErrorDeg() * engine::DEG2RAD);
    Steer(aim > 0.02f ? "LeftArrow" : aim < -0.02f ? "RightArrow" : nullptr);
  }
  void Steer(const char* key) {
    if (key == steer_) return;
    if (steer_) Key("keyup", steer_);
    if (key) Key("keydown", key);
    steer_ = key;
  }

  // The road points along +X: heading 90 degrees.
  float HeadingErrorDeg() const {
    const engine::Vec3 f = car_.transform().forward();
    return engine::HeadingDeg(f) - 90.0f;
  }
  float LateralSpeed() const { return car_.GetComponent<engine::Rigidbody>()->velocity().z; }
  float BodySlipDeg() const {
    const engine::Vec3 v = car_.GetComponent<engine::Rigidbody>()->velocity();
    if (std::hypot(v.x, v.z) < 5.0f) return 0;
    return std::remainder(engine::HeadingDeg(v) - engine::HeadingDeg(car_.transform().forward()), 360.0f);
  }
  float OffCentre() const {
    const engine::Vec3 p = car_.transform().position();
    const float yaw = HeadingErrorDeg() * engine::DEG2RAD;
    return std::fabs(p.z) + std::fabs(std::sin(yaw)) * HALF_LENGTH_M + std::fabs(std::cos(yaw)) * HALF_WIDTH_M;
  }

  ScriptedGame& game_;
  engine::GameObject& car_;
  bool gas_ = false;
  const char* steer_ = nullptr;
};

}  // namespace tarmac::e2e
