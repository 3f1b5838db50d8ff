#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace engine {
class UILabel;
class UIPanel;
class UISprite;
class UIToggle;
class UIWidget;
class VehicleDamage;
class VehiclePhysics;
}  // namespace engine

namespace tarmac {

class CarStatus;
class CarSteeringWheel;
class VehicleVarnelCameraController;
class VehicleVarnelInput;

// The driving HUD of the game scene: speed, gear and revs read-outs, the driver-aid
// toggles kept in step with the stored settings, the control group of the player's
// control type, and the commands of its buttons (GUI_DriveButtons), which reach the car
// through its VehicleVarnelInput.
class GUI_Drive : public engine::Component {
 public:
  static constexpr const char* WARNING_NO_DRIVE = "Modulo Drive no encontrado";
  static constexpr const char* WARNING_NO_SETTINGS = "Modulo Player Settings no encontrado";
  static constexpr const char* LOG_AD_ENDED = "Anuncio terminado! Quitando hover...";
  static constexpr const char* UNITS_KMH_TEXT = "KMH";
  static constexpr const char* UNITS_MPH_TEXT = "MPH";

  // The bound car (set by Manager_Drive).
  engine::Ref<engine::GameObject> currentCar;
  bool isCarReady = false;
  engine::Ref<VehicleVarnelCameraController> cameraController;
  engine::Ref<VehicleVarnelInput> currentCarInputController;
  engine::Ref<engine::VehiclePhysics> currentVehicleController;
  engine::Ref<engine::VehicleDamage> currentVehicleDamage;
  engine::Ref<CarStatus> carStatus;
  int currentCameraIndex = 0;

  // Wired in the HUD template.
  engine::Ref<engine::UIToggle> tgABS;
  engine::Ref<engine::UIToggle> tgTC;
  engine::Ref<engine::UIToggle> tgESP;
  engine::Ref<engine::UILabel> lbSpeed;
  engine::Ref<engine::UILabel> lbSpeedUnit;
  engine::Ref<engine::UILabel> lbOdometerUnit;
  engine::Ref<engine::UILabel> lbGear;
  engine::Ref<engine::UISprite> spRevs;
  engine::Ref<engine::UIWidget> pnHUD;
  engine::Ref<engine::UIWidget> steer;
  engine::Ref<engine::UIWidget> arrows;
  // The on-screen wheel; found in the steering group when the template leaves it empty.
  engine::Ref<CarSteeringWheel> carSteeringWheel;

  void Gas(bool isPressed);
  void Brake(bool isPressed);
  void Handbrake(bool isPressed);
  void DirLeft(bool isPressed);
  void DirRight(bool isPressed);
  void NextCamera();
  void ResetCar();
  void ABS();
  void TC();
  void ESP();
  void Pause();
  void Repair();
  void Resume();
  void ResetControl();
  void RefreshUnits();
  void ResetCarHelpers();
  float GetWheelAngleScaledToOne() const;
  // After an ad: buttons left pressed under a finger go back to their normal look.
  void OnAdEnded();

  // Whether the HUD is on screen (it is hidden behind the pause menu).
  bool isShown() const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void FindSteeringWheel();
};

}  // namespace tarmac
