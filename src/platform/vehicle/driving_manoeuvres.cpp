/*
 * Drives a simulated car through scripted tests and measures the results. Each run builds its own
 * ProvingGround, so nothing carries over from one run to the next, and then repeats one cycle:
 * work out a VehicleInput, step the world by DT, read the car back. The helpers at the top act as
 * the driver, steering towards points and holding speeds from the car's present state. Figures
 * taken per step rely on DT matching the step the ground really advances by.
 */
#include "platform/vehicle/driving_manoeuvres.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/vehicle/proving_ground.h"
#include "platform/vehicle/trajectory_hash.h"

namespace engine {
namespace {

constexpr float DT = ProvingGround::FIXED_STEP_S;
constexpr float KMH = 3.6f;
constexpr float G = 9.81f;
constexpr float RAD2DEG_F = 57.2957795f;
constexpr float PI_F = 3.14159265f;

btVector3 Position(ProvingGround& g) { return g.body().getWorldTransform().getOrigin(); }

float HeadingDeg(ProvingGround& g) {
  // Column 2 of the basis is the car's own Z axis in world space, so a heading is 0 along +Z and
  // 90 along +X.
  const btVector3 f = g.body().getWorldTransform().getBasis().getColumn(2);
  return std::atan2(f.x(), f.z()) * RAD2DEG_F;
}

// Brings an angle into -180..180, so that a turn from 170 to -170 degrees counts as 20 and not
// -340.
float WrapDeg(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// Pure pursuit: the steering input that arcs the car through `target` on the ground.
float SteerToward(ProvingGround& g, const btVector3& target) {
  const btTransform& t = g.body().getWorldTransform();
  const btVector3 local = t.inverse()(target);
  const float distance2 = local.x() * local.x() + local.z() * local.z();
  // A target on top of the car gives no direction, and the division below would blow up.
  if (distance2 < 1e-4f) return 0.0f;
  const float wheelbase = g.car().tuning().front.zM - g.car().tuning().rear.zM;
  // The arc through the target has radius distance2 / (2 x), and the wheel angle is atan(wheelbase
  // / radius). With a 2.5 m wheelbase and a target 1 m aside and 8 m ahead, distance2 is 65 and
  // the angle atan(5 / 65), about 4.4 degrees.
  const float angleDeg = std::atan(2.0f * wheelbase * local.x() / distance2) * RAD2DEG_F;
  return std::clamp(angleDeg / g.car().CurrentMaxSteerDeg(), -1.0f, 1.0f);
}

// Keeps the car on the line x = 0 heading +Z.
float SteerStraight(ProvingGround& g) {
  const btVector3 p = Position(g);
  // Looks 0.8 s ahead but at least 8 m, the floor holding up to 10 m/s. A short distance at high
  // speed would turn small offsets into sharp steering.
  const float lookAhead = std::max(8.0f, 0.8f * std::fabs(g.car().ForwardSpeedMps()));
  return SteerToward(g, btVector3(0, p.y(), p.z() + lookAhead));
}

// Throttle and brake that hold a speed.
void HoldSpeed(ProvingGround& g, float targetMps, VehicleInput& in) {
  const float error = targetMps - g.car().ForwardSpeedMps();
  // Throttle rests at 0.25 on target, is full from 1.875 m/s too slow and closed from 0.625 m/s
  // too fast. Braking starts only beyond 1 m/s too fast, so the two never overlap.
  in.throttle = std::clamp(0.25f + 0.4f * error, 0.0f, 1.0f);
  in.brake = error < -1.0f ? std::clamp(-0.2f * error, 0.0f, 1.0f) : 0.0f;
}

// Drives straight at full throttle until `speedMps`.
void RunUpTo(ProvingGround& g, float speedMps, float maxSeconds = 60.0f) {
  // The time limit ends the run for a car that cannot reach the speed; callers are not told which
  // case occurred.
  const float end = g.time() + maxSeconds;
  while (g.car().ForwardSpeedMps() < speedMps && g.time() < end) {
    VehicleInput in;
    in.throttle = 1;
    in.steering = SteerStraight(g);
    g.Step(in);
  }
}

float DrivenSlip(ProvingGround& g) {
  float sum = 0;
  int n = 0;
  for (int i = 0; i < VehicleModel::WHEELS; ++i) {
    const bool front = i < 2;
    // Skips the undriven axle; any layout other than front-wheel drive is measured at the rear
    // wheels.
    if (front != (g.car().tuning().drive == DriveLayout::FrontWheelDrive)) continue;
    sum += g.car().wheel(i).slipRatio;
    ++n;
  }
  return n ? sum / n : 0.0f;
}

}  // namespace

AccelerationFigures DrivingManoeuvres::Acceleration(const VehicleTuning& t) {
  AccelerationFigures f;
  ProvingGround g(t);
  g.Idle(3.0f);
  f.idleRpm = g.car().EngineRpm();
  const float start = g.time();
  float prevSpeed = 0, prevRpm = g.car().EngineRpm();
  bool wasShifting = false;
  float best = 0, bestAt = start;
  while (g.time() - start < 180.0f) {
    VehicleInput in;
    in.throttle = 1;
    in.steering = SteerStraight(g);
    g.Step(in);
    const Gearbox& box = g.car().drivetrain().gearbox();
    // Records only the step on which an upshift begins, leaving out the change from neutral to
    // first. The revs come from the step before, since this step's may already be affected by the
    // shift.
    if (box.Shifting() && !wasShifting && box.Gear() >= 1 && box.TargetGear() > box.Gear())
      f.upshiftRpm.push_back(prevRpm);
    wasShifting = box.Shifting();
    prevRpm = g.car().EngineRpm();
    const float v = g.car().ForwardSpeedMps();
    if (f.zeroTo100S < 0 && v * KMH >= 100.0f) {
      // Share of the last step spent above 100 km/h, taken off the time. Going from 27.70 to 27.80
      // m/s passes 27.78 with about 0.22 of the step left over.
      const float over = (v - 100.0f / KMH) / std::max(v - prevSpeed, 1e-4f);
      f.zeroTo100S = g.time() - start - over * DT;
    }
    prevSpeed = v;
    // Only gains above 0.2 km/h count as progress, so a car creeping towards its limit still ends
    // the run after 10 s without one.
    if (v > best + 0.2f / KMH) best = v, bestAt = g.time();
    if (g.time() - bestAt > 10.0f) break;
  }
  f.topSpeedKmh = best * KMH;
  return f;
}

BrakingFigures DrivingManoeuvres::Braking(const VehicleTuning& t, bool abs) {
  BrakingFigures f;
  const float from = 100.0f / KMH;
  // The first run brakes in a straight line for distance and wheel locking, the second with full
  // steering to see how far the car still turns.
  for (int run = 0; run < 2; ++run) {
    const bool steer = run == 1;
    ProvingGround g(t);
    g.car().aids().abs = abs;
    g.Idle(1.0f);
    // Overshooting by 1 m/s and coasting back lets the braking start near 100 km/h with the
    // throttle already released.
    RunUpTo(g, from + 1.0f);
    VehicleInput coast;
    while (g.car().ForwardSpeedMps() > from) {
      coast.steering = SteerStraight(g);
      g.Step(coast);
    }
    const float heading0 = HeadingDeg(g);
    float distance = 0, lockedTime = 0, movingTime = 0;
    float end = g.time() + 20.0f;
    while (g.car().ForwardSpeedMps() > 0.05f && g.time() < end) {
      VehicleInput in;
      in.brake = 1;
      in.steering = steer ? 1.0f : SteerStraight(g);
      g.Step(in);
      const float v = g.car().ForwardSpeedMps();
      distance += std::max(v, 0.0f) * DT;
      // ABS lets wheels lock below 2 m/s, so that last stretch is kept out of the locked share.
      if (v > 2.0f) {
        movingTime += DT;
        bool locked = false;
        for (int i = 0; i < VehicleModel::WHEELS; ++i)
          locked |= g.car().wheel(i).grounded && std::fabs(g.car().wheel(i).spinRadPerS) < 0.5f;
        if (locked) lockedTime += DT;
      }
    }
    if (steer) {
      f.headingChangeDeg = std::fabs(WrapDeg(HeadingDeg(g) - heading0));
    } else {
      f.distanceM = distance;
      f.lockedShare = movingTime > 0 ? lockedTime / movingTime : 0.0f;
    }
  }
  return f;
}

LaunchFigures DrivingManoeuvres::Launch(const VehicleTuning& t, bool tractionControl) {
  LaunchFigures f;
  ProvingGround g(t);
  g.car().aids().tractionControl = tractionControl;
  g.Idle(1.0f);
  float engagedAt = -1, sum = 0;
  int n = 0;
  const float end = g.time() + 5.0f;
  while (g.time() < end) {
    VehicleInput in;
    in.throttle = 1;
    in.steering = SteerStraight(g);
    g.Step(in);
    const Gearbox& box = g.car().drivetrain().gearbox();
    // The two-second measurement starts once first gear is engaged, so waiting for the gearbox
    // does not dilute the mean slip.
    if (engagedAt < 0 && box.Gear() == 1 && !box.Shifting()) engagedAt = g.time();
    if (engagedAt < 0) continue;
    if (g.time() - engagedAt > 2.0f) break;
    const float s = DrivenSlip(g);
    sum += s;
    ++n;
    f.peakSlip = std::max(f.peakSlip, s);
  }
  f.meanSlip = n ? sum / n : 0.0f;
  return f;
}

// Sine with dwell at 80 km/h: one and three quarter half-waves of full steering at 0.7 Hz,
// right first, a 0.5 s dwell at the second peak, then the wheel straight, throttle off.
SineSteerFigures DrivingManoeuvres::SineSteer(const VehicleTuning& t, bool stabilityControl) {
  constexpr float FREQUENCY_HZ = 0.7f, DWELL_S = 0.5f, AFTER_S = 4.0f;
  SineSteerFigures f;
  ProvingGround g(t);
  g.car().aids().stabilityControl = stabilityControl;
  const float speed = 80.0f / KMH;
  g.Idle(1.0f);
  RunUpTo(g, speed);
  for (float held = 0; held < 3.0f; held += DT) {
    VehicleInput in;
    HoldSpeed(g, speed, in);
    in.steering = SteerStraight(g);
    g.Step(in);
  }
  const float heading0 = HeadingDeg(g);
  // Three quarters of a period, about 1.07 s, ends with the sine at -1, so the dwell carries on
  // from there without a jump.
  const float sineEnd = 0.75f / FREQUENCY_HZ;
  float maxTurn = 0;
  for (float tau = 0; tau < sineEnd + DWELL_S + AFTER_S; tau += DT) {
    VehicleInput in;
    if (tau < sineEnd) in.steering = std::sin(2.0f * PI_F * FREQUENCY_HZ * tau);
    else if (tau < sineEnd + DWELL_S) in.steering = -1.0f;
    g.Step(in);
    f.peakBodySlipDeg = std::max(f.peakBodySlipDeg, std::fabs(g.car().BodySlipAngleDeg()));
    maxTurn = std::max(maxTurn, std::fabs(WrapDeg(HeadingDeg(g) - heading0)));
  }
  f.headingChangeDeg = WrapDeg(HeadingDeg(g) - heading0);
  // Judged by the largest turn along the way, because a car that spins right round can finish
  // close to its first heading.
  f.spun = maxTurn > 90.0f;
  return f;
}

// Drives a right-hand circle, slowly raising the speed, and keeps the best second spent on
// the line. Aids off: this measures the tyres, not the stability control.
SkidPadFigures DrivingManoeuvres::SkidPad(const VehicleTuning& t, float radiusM) {
  constexpr float RAMP_MPS_PER_S = 0.12f, ON_LINE_M = 1.5f, LOOK_AHEAD_M = 8.0f;
  SkidPadFigures f;
  ProvingGround g(t);
  g.car().aids() = DriverAidSwitches{false, false, false};
  const btVector3 centre(radiusM, 0, 0);
  float target = 8.0f;
  float windowSum = 0, windowSpeed = 0;
  int windowSteps = 0;
  bool windowOnLine = true;
  while (g.time() < 200.0f) {
    const btVector3 p = Position(g);
    // Angle travelled round the circle, 0 at the world origin, where the circle runs along +Z. The
    // aim point lies 8 m further along the arc, 0.2 rad at a 40 m radius.
    const float phi = std::atan2(p.z() - centre.z(), -(p.x() - centre.x()));
    const float aim = phi + LOOK_AHEAD_M / radiusM;
    const btVector3 ahead = centre + btVector3(-std::cos(aim), 0, std::sin(aim)) * radiusM;
    VehicleInput in;
    HoldSpeed(g, target, in);
    in.steering = SteerToward(g, btVector3(ahead.x(), p.y(), ahead.z()));
    g.Step(in);
    target += RAMP_MPS_PER_S * DT;
    const btVector3 q = Position(g) - centre;
    const float off = std::fabs(std::sqrt(q.x() * q.x() + q.z() * q.z()) - radiusM);
    // After the first 10 s, being over 5 m off the line means the car can no longer hold the
    // circle, and faster laps would add nothing.
    if (g.time() > 10.0f && off > 5.0f) break;
    const float v = g.car().ForwardSpeedMps();
    // Speed times yaw rate is the lateral acceleration: 20 m/s at 0.4 rad/s gives 8 m/s^2, about
    // 0.82 g.
    windowSum += v * g.car().YawRateRadPerS();
    windowSpeed += v;
    windowOnLine &= off < ON_LINE_M;
    if (++windowSteps < 50) continue;
    const float lateralG = windowSum / windowSteps / G;
    // One step off the line disqualifies the whole window, so a car sliding wide cannot score.
    if (windowOnLine && lateralG > f.lateralG) {
      f.lateralG = lateralG;
      f.speedKmh = windowSpeed / windowSteps * KMH;
    }
    windowSum = windowSpeed = 0;
    windowSteps = 0;
    windowOnLine = true;
  }
  return f;
}

SlopeFigures DrivingManoeuvres::Slope(const VehicleTuning& t, float grade, float seconds) {
  SlopeFigures f;
  for (int facing = 0; facing < 2; ++facing) {
    ProvingGround g(t, grade);
    g.PlaceCar(0, 0, facing == 0 ? 0.0f : 180.0f);
    g.Idle(2.0f, 1.0f);
    // Taken after two seconds of settling, so only later movement counts as creep.
    const btVector3 start = Position(g);
    g.Idle(seconds, 1.0f);
    const float creep = (Position(g) - start).length();
    (facing == 0 ? f.creepUphillM : f.creepDownhillM) = creep;
  }
  return f;
}

std::uint64_t DrivingManoeuvres::TrajectoryHashOfScriptedDrive(const VehicleTuning& t, int subSteps) {
  ProvingGround g(t);
  // Zero or less keeps the car's own sub-step count.
  if (subSteps > 0) g.car().SetSubSteps(subSteps);
  TrajectoryHash hash;
  for (int step = 0; step < 1000; ++step) {
    // Derived from the step index, not summed, so rounding errors do not build up and shift the
    // phase changes.
    const float time = step * DT;
    VehicleInput in;
    if (time < 4) in.throttle = 1;
    else if (time < 8) in.throttle = 0.6f, in.steering = std::sin(time * 2.0f);
    else if (time < 10) in.brake = 0.8f;
    else if (time < 12) in.throttle = 1, in.steering = 0.5f;
    else if (time < 13) in.handbrake = 1, in.steering = 1;
    else if (time < 16) in.throttle = -1;
    else in.throttle = 0.5f, in.steering = -0.3f;
    g.Step(in);
    // Hashing after each step lets a passing difference show even if two drives end in the same
    // place.
    hash.Add(g.body());
    hash.AddFloat(g.car().EngineRpm());
  }
  return hash.Value();
}

}  // namespace engine
