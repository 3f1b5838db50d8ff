#include "platform/vehicle/steering.h"

#include <cmath>

namespace engine {

float Steering::MaxAngleDeg(float speedMps) const {
  float x = std::fabs(speedMps) / t_.lockSpeedMps;
  return t_.lockAtSpeedDeg + (t_.lockDeg - t_.lockAtSpeedDeg) / (1.0f + x * x);
}

}  // namespace engine
