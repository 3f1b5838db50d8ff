/*
 * Turns pedal and lever positions into brake torque per wheel, holding inputs to 0..1.
 */
#include "platform/vehicle/brake_system.h"

#include <algorithm>

namespace engine {

float BrakeSystem::PedalTorque(bool front, float pedal) const {
  float share = front ? t_.frontBias : 1.0f - t_.frontBias;
  // The half shares the axle's torque between its two wheels.
  return 0.5f * t_.maxTorqueNm * share * std::clamp(pedal, 0.0f, 1.0f);
}

float BrakeSystem::HandbrakeTorque(float lever) const { return t_.handbrakeTorqueNm * std::clamp(lever, 0.0f, 1.0f); }

}  // namespace engine
