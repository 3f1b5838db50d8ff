#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "vehicle/animation_curve.h"

namespace engine {
class MeshRenderer;
class VehicleAudio;
class VehiclePhysics;
}  // namespace engine

namespace tarmac {

class CarCameraPosition;

// What the rest of the game asks about the player car: the HUD's speed, gear and revs,
// the body colour and its persistence, the four camera anchors and the interior
// steering-wheel models. Before its first frame it shows the stored colour and hands its
// field-of-view curve and follow distance to the main camera.
class CarStatus : public engine::Component {
 public:
  static constexpr const char* KEY_CAR_CURRENT_COLOR_R = "CarColorR";
  static constexpr const char* KEY_CAR_CURRENT_COLOR_G = "CarColorG";
  static constexpr const char* KEY_CAR_CURRENT_COLOR_B = "CarColorB";
  static constexpr const char* COM_NAME = "CoM";
  static constexpr const char* CAMERA_POSITIONS_NAME = "CameraPositions";
  static constexpr const char* DRIVER_SEAT_NAME = "DriverSeat";
  static constexpr const char* LEFT_FRONT_WHEEL_NAME = "LeftFrontWheel";
  static constexpr const char* BONNET_NAME = "Bonnet";
  static constexpr const char* THIRD_PERSON_NAME = "ThirdPerson";
  // The revs bar starts this far below idle.
  static constexpr float REVS_BAR_BELOW_IDLE = 500.0f;

  // Found when the component is created.
  engine::Ref<engine::GameObject> CoM;
  engine::Ref<engine::GameObject> camera_DriverSeat;
  engine::Ref<engine::GameObject> camera_LeftFrontWheel;
  engine::Ref<engine::GameObject> camera_Bonnet;
  engine::Ref<engine::GameObject> camera_ThirdPerson;
  // Cycling order of the camera button: ThirdPerson, LeftFrontWheel, Bonnet, DriverSeat.
  std::vector<engine::Ref<engine::GameObject>> cameraTransforms;
  // The camera position applied last (the HUD's camera button writes it).
  engine::Ref<CarCameraPosition> currentCameraPosition;

  // From the car template.
  engine::Ref<engine::MeshRenderer> rendererBody;
  engine::Color currentCarColor{1, 1, 1, 1};
  engine::Color defaultCarColor{1, 1, 1, 1};
  int steeringWheelMax = 520;
  std::vector<engine::Ref<engine::GameObject>> SteeringWheels;
  float speedMaxFOV = 22.3f;
  AnimationCurve fovAnimationCurve = AnimationCurve::Linear(0.0f, 60.0f, 1.0f, 80.0f);
  float multiplier = 1.0f;
  float thirdPersionCameraDistance = 4.7f;
  float thirdPersonCameraHeight = 1.3f;

  // Found when the component is created.
  engine::Ref<engine::VehiclePhysics> vehicleController;
  engine::Ref<engine::VehicleAudio> vehicleAudio;
  // The last speed shown, m/s, after the multiplier.
  float speedMS = 0.0f;

  // A whole number in the player's unit, without the unit.
  std::string GetSpeed();
  // The controller's signed speed in m/s, without the multiplier.
  float GetSpeedMSFloat() const;
  // "R" in reverse, "N" in neutral, else the gear's digits.
  std::string GetGear() const;
  // 0 at 500 revs below idle, 1 at the gear-up revs; not clamped.
  float GetRevs01Range() const;

  // The stored colour, shown on the body; a stored colour that is corrupt or out of
  // range reads as defaultCarColor (with a warning).
  engine::Color LoadCarMaterialColor();
  // Stores red, green and blue; the body keeps what it shows.
  void SetCarMaterialColor(const engine::Color& color);
  // The one place the car colour is written (also when no car is there to show it).
  static void StoreCarMaterialColor(engine::Engine& engine, const engine::Color& color);
  // The stored colour, or `fallback` when none is stored or it is corrupt or out of range.
  static engine::Color ReadStoredCarColor(engine::Engine& engine, const engine::Color& fallback);
  void PreviewCarMaterialColor(const engine::Color& color);
  engine::Color GetCarMaterialColor() const;
  void OverWriteDefaultColor();

  // The physics controller calls this for each steered wheel (angles in degrees).
  void TurnSteeringWheel(float angle, float steerMax);
  void TurnInteriorCamera(float angle, float steerMax);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static std::string GearText(int gear);
  static float RevsRange(float revs, float idleRevs, float gearUpRevs);

 private:
  void FindPlacements();
  void HandOverToMainCamera();
  bool warnedNoBody_ = false;
};

}  // namespace tarmac
