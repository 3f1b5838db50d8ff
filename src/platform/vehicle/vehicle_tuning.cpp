#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

// The front carries about 60 % of the weight and steers; stiffer springs keep the nose
// level under braking.
AxleTuning VehicleTuning::DefaultFrontAxle() {
  AxleTuning a;
  a.zM = 1.0f;
  a.steered = true;
  a.handbrake = false;
  a.suspension.springNPerM = 36000;
  a.suspension.antiRollNPerM = 14000;
  return a;
}

// The rear is lighter and a touch less gripping than the front, so a sharp lift-off in a
// fast direction change can swing the tail out unless stability control catches it.
AxleTuning VehicleTuning::DefaultRearAxle() {
  AxleTuning a;
  a.zM = -1.55f;
  a.steered = false;
  a.handbrake = true;
  a.suspension.springNPerM = 30000;
  a.suspension.antiRollNPerM = 8000;
  a.tyre.peakFrictionLat = 0.95f;
  return a;
}

}  // namespace engine
