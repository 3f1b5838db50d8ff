#pragma once
// Scripted manoeuvres on the proving ground that measure a car's figures: acceleration,
// top speed, braking, launch slip, a sine-with-dwell steer, a skid pad, holding on a slope
// and a determinism run. The driving harness prints them; the tests check their bands.
#include <cstdint>
#include <vector>

#include "platform/vehicle/driver_aids.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

struct AccelerationFigures {
  float zeroTo100S = -1;         // -1 when 100 km/h was never reached
  float topSpeedKmh = 0;
  std::vector<float> upshiftRpm; // engine revs as each full-throttle upshift began
  float idleRpm = 0;
};

struct BrakingFigures {
  float distanceM = 0;            // 100 to 0 km/h
  float lockedShare = 0;          // share of the stop with a braked wheel locked
  float headingChangeDeg = 0;     // full steering while braking (separate run)
};

struct LaunchFigures {
  float meanSlip = 0;  // driven wheels, 2 s from the moment first gear engages
  float peakSlip = 0;
};

struct SineSteerFigures {
  float peakBodySlipDeg = 0;
  float headingChangeDeg = 0;  // after the manoeuvre; near 0 unless the car spun round
  bool spun = false;
};

struct SkidPadFigures {
  float lateralG = 0;    // best 1 s average on the circle
  float speedKmh = 0;
};

struct SlopeFigures {
  float creepUphillM = 0;    // car facing up the slope
  float creepDownhillM = 0;  // car facing down
};

class DrivingManoeuvres {
 public:
  static AccelerationFigures Acceleration(const VehicleTuning& t);
  static BrakingFigures Braking(const VehicleTuning& t, bool abs);
  static LaunchFigures Launch(const VehicleTuning& t, bool tractionControl);
  static SineSteerFigures SineSteer(const VehicleTuning& t, bool stabilityControl);
  static SkidPadFigures SkidPad(const VehicleTuning& t, float radiusM = 40.0f);
  static SlopeFigures Slope(const VehicleTuning& t, float grade = 0.15f, float seconds = 60.0f);
  // Hash of a 20 s scripted drive (throttle, steering, braking, handbrake turn).
  static std::uint64_t TrajectoryHashOfScriptedDrive(const VehicleTuning& t, int subSteps = 0);
};

}  // namespace engine
