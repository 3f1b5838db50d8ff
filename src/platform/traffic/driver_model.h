#pragma once

namespace engine {

// Car-following for traffic: the intelligent driver model. A car speeds up toward its
// desired speed and brakes smoothly for whatever is ahead, keeping a gap that grows
// with speed, without ever needing a special case for stopping.
struct DriverModel {
  float maxAcceleration = 2.0f;     // m/s²
  float comfortBraking = 3.0f;      // m/s²
  float maxBraking = 8.0f;          // m/s², a hard limit on what the model may ask for
  float minimumGap = 3.0f;          // m, bumper to bumper when stopped
  float timeHeadway = 1.2f;         // s

  // Acceleration for a car at `speed` wanting `desiredSpeed`, with something `gap`
  // metres ahead moving at `leaderSpeed` (gap < 0: nothing ahead).
  float Acceleration(float speed, float desiredSpeed, float gap, float leaderSpeed) const;
};

}  // namespace engine
