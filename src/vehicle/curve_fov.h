#pragma once
// On the main camera: the field of view widens with the speed of the car that handed
// itself over (each new car writes the curve, the top speed and itself).
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "vehicle/animation_curve.h"

namespace engine {
class Camera;
}

namespace tarmac {

class CarStatus;

class CurveFOV : public engine::Component {
 public:
  // Field of view in degrees against speed over speedMaxFOV.
  AnimationCurve fovAnimationCurve = AnimationCurve::Linear(0.0f, 60.0f, 1.0f, 80.0f);
  engine::Ref<engine::Camera> camera;
  float speedMaxFOV = 22.3f;
  // The car whose speed widens the view; empty until a car hands itself over.
  engine::Ref<CarStatus> carStatus;

  void Start() override;
  void Update() override;
};

}  // namespace tarmac
