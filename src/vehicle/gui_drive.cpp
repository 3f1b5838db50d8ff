/*
 * Feeds the driving HUD from the bound car and sends the driver's commands back to it. Awake
 * registers the HUD with Manager_Drive, which must happen before a button's Start copies the
 * pointer from there. The car references are filled in from outside and tested at the moment of
 * use, so the HUD can run with no car bound. Settings flow both ways: ResetControl, RefreshUnits
 * and ResetCarHelpers read them into the widgets, while ABS, TC and ESP write the toggles to the
 * car and then to the store.
 */
#include "vehicle/gui_drive.h"

#include "ads/manager_ads.h"
#include "game_base/converter.h"
#include "game_base/game_pause.h"
#include "game_base/manager_player_settings.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/ui_widget.h"
#include "platform/vehicle/vehicle_damage.h"
#include "platform/vehicle/vehicle_physics.h"
#include "vehicle/car_camera_position.h"
#include "vehicle/car_status.h"
#include "vehicle/car_steering_wheel.h"
#include "vehicle/manager_drive.h"
#include "vehicle/odometer.h"
#include "vehicle/vehicle_varnel_camera_controller.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac {

using engine::Log;
using TypeControl = Manager_PlayerSettings::TypeControl;

void GUI_Drive::Awake() {
  Manager_Drive* drive = Manager_Drive::instance();
  if (!drive) {
    Log::Warning(WARNING_NO_DRIVE);
    return;
  }
  drive->guiDrive = this;
}

void GUI_Drive::Start() {
  FindSteeringWheel();
  RefreshUnits();
  ResetControl();
  ResetCarHelpers();
  // The handler captures this, so it is added with this as its owner, the key by which OnDestroy
  // takes it off again.
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnAdEnded.Add([this] { OnAdEnded(); }, this);
}

void GUI_Drive::OnDestroy() {
  // While the application quits the manager is not even looked up, and the handler is left where
  // it is.
  if (Manager_Ads::applicationIsQuitting()) return;
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnAdEnded.RemoveOwner(this);
}

void GUI_Drive::FindSteeringWheel() {
  // A wheel wired in the template wins over the search. With neither a wheel nor a steering group
  // the reference stays empty and GetWheelAngleScaledToOne gives 0.
  if (carSteeringWheel) return;
  if (engine::UIWidget* group = steer.Get()) carSteeringWheel = group->gameObject()->GetComponentInChildren<CarSteeringWheel>(true);
}

void GUI_Drive::LateUpdate() {
  // Until the car is ready the read-outs keep the text they last had.
  if (!isCarReady) return;
  CarStatus* status = carStatus.Get();
  if (!status) return;
  if (engine::UILabel* gear = lbGear.Get()) gear->text = status->GetGear();
  if (engine::UILabel* speed = lbSpeed.Get()) speed->text = status->GetSpeed();
  if (engine::UISprite* revs = spRevs.Get()) revs->SetFillAmount(status->GetRevs01Range());
}

// Passes on both the press (true) and the release (false). With no car input bound the call is
// dropped, as in the other four held controls below.
void GUI_Drive::Gas(bool isPressed) {
  if (VehicleVarnelInput* input = currentCarInputController.Get()) input->Gas(isPressed);
}

void GUI_Drive::Brake(bool isPressed) {
  if (VehicleVarnelInput* input = currentCarInputController.Get()) input->Brake(isPressed);
}

void GUI_Drive::Handbrake(bool isPressed) {
  if (VehicleVarnelInput* input = currentCarInputController.Get()) input->Handbrake(isPressed);
}

void GUI_Drive::DirLeft(bool isPressed) {
  if (VehicleVarnelInput* input = currentCarInputController.Get()) input->DirLeft(isPressed);
}

void GUI_Drive::DirRight(bool isPressed) {
  if (VehicleVarnelInput* input = currentCarInputController.Get()) input->DirRight(isPressed);
}

void GUI_Drive::NextCamera() {
  CarStatus* status = carStatus.Get();
  if (!status || status->cameraTransforms.empty()) return;
  VehicleVarnelCameraController* controller = cameraController.Get();
  engine::Camera* camera = controller ? controller->GetComponent<engine::Camera>() : nullptr;

  ++currentCameraIndex;
  // With three positions, index 2 goes to 3 and wraps to 0. The test is >= because the index may
  // come from a car with more positions: 4 goes to 5, which also wraps to 0.
  if (currentCameraIndex >= static_cast<int>(status->cameraTransforms.size())) currentCameraIndex = 0;
  if (!camera) {
    Log::Warning("No driving camera to move to the next camera position");
    return;
  }
  // The old position takes its settings back before the new one applies its own; the other way
  // round, the undo would work on a camera that already has the new settings.
  if (CarCameraPosition* current = status->currentCameraPosition.Get()) current->UndoCameraSettings(camera);
  engine::GameObject* anchor = status->cameraTransforms[currentCameraIndex].Get();
  // An anchor without a camera position keeps the index moved and applies nothing.
  CarCameraPosition* next = anchor ? anchor->GetComponent<CarCameraPosition>() : nullptr;
  if (!next) return;
  next->SetCameraInThisPosition(camera);
  // Remembered on the car's status, so that the next switch knows which settings to undo.
  status->currentCameraPosition = next;
}

void GUI_Drive::ResetCar() {
  if (VehicleVarnelInput* input = currentCarInputController.Get()) input->ResetCar();
}

// Takes the toggle's value as the new state instead of flipping the car's flag, so a repeated call
// changes nothing. Without a bound car the method returns early and the setting is not stored
// either.
void GUI_Drive::ABS() {
  engine::VehiclePhysics* controller = currentVehicleController.Get();
  engine::UIToggle* toggle = tgABS.Get();
  if (!currentCarInputController || !controller || !toggle) return;
  controller->abs = toggle->value();
  if (Manager_PlayerSettings* settings = Manager_PlayerSettings::instance()) settings->SetAbs(controller->abs);
}

void GUI_Drive::TC() {
  engine::VehiclePhysics* controller = currentVehicleController.Get();
  engine::UIToggle* toggle = tgTC.Get();
  if (!currentCarInputController || !controller || !toggle) return;
  controller->tractionControl = toggle->value();
  // Saved from the controller's own field, so the stored value is the one the car was given.
  if (Manager_PlayerSettings* settings = Manager_PlayerSettings::instance()) settings->SetTc(controller->tractionControl);
}

void GUI_Drive::ESP() {
  engine::VehiclePhysics* controller = currentVehicleController.Get();
  engine::UIToggle* toggle = tgESP.Get();
  if (!currentCarInputController || !controller || !toggle) return;
  controller->stabilityControl = toggle->value();
  if (Manager_PlayerSettings* settings = Manager_PlayerSettings::instance())
    settings->SetEsp(controller->stabilityControl);
}

// Hides the HUD even when no pause menu is found; Resume is the call that shows it again.
void GUI_Drive::Pause() {
  if (engine::UIWidget* hud = pnHUD.Get()) hud->SetVisible(false);
  if (GamePause* menu = GamePause::Find()) menu->Pause();
}

void GUI_Drive::Repair() {
  // Just raises a flag on the damage component; no repair work is done here.
  if (engine::VehicleDamage* damage = currentVehicleDamage.Get()) damage->repairing = true;
}

// Control type and units are read again, since they may have changed while the HUD was hidden. The
// driver-aid toggles are not refreshed here.
void GUI_Drive::Resume() {
  if (engine::UIWidget* hud = pnHUD.Get()) hud->SetVisible(true);
  ResetControl();
  RefreshUnits();
}

bool GUI_Drive::isShown() const {
  const engine::UIWidget* hud = pnHUD.Get();
  // Without a wired HUD panel there is nothing for Pause to hide, so the component's own state
  // answers.
  return hud ? hud->isVisible() : isActiveAndEnabled();
}

void GUI_Drive::ResetControl() {
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  if (!settings) {
    Log::Warning(WARNING_NO_SETTINGS);
    return;
  }
  // Both groups are hidden first and at most one is shown again, so two control types are never on
  // screen together. Without settings the method has already returned and the groups stay as they
  // were.
  if (engine::UIWidget* group = steer.Get()) group->SetVisible(false);
  if (engine::UIWidget* group = arrows.Get()) group->SetVisible(false);
  switch (settings->GetTypeControl()) {
    case TypeControl::STEER:
      if (engine::UIWidget* group = steer.Get()) group->SetVisible(true);
      break;
    case TypeControl::ARROWS:
      if (engine::UIWidget* group = arrows.Get()) group->SetVisible(true);
      break;
    case TypeControl::ACCEL:
      break;  // the phone's tilt steers
  }
}

void GUI_Drive::RefreshUnits() {
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  if (!settings) {
    Log::Warning(WARNING_NO_SETTINGS);
    return;
  }
  const char* text = nullptr;
  switch (settings->GetUnits()) {
    case Manager_PlayerSettings::Units::KMH: text = UNITS_KMH_TEXT; break;
    case Manager_PlayerSettings::Units::MPH: text = UNITS_MPH_TEXT; break;
  }
  // A stored unit that matches neither case leaves text null; the labels and the odometer then
  // keep their present units.
  if (!text) return;
  if (engine::UILabel* label = lbSpeedUnit.Get()) label->text = text;
  // The odometer counts distance: kilometres or miles.
  if (engine::UILabel* label = lbOdometerUnit.Get())
    label->text = settings->GetUnits() == Manager_PlayerSettings::Units::MPH ? Converter::UNITS_MI : Converter::UNITS_KM;
  // The odometer is searched for on each refresh and no reference to it is kept, so a HUD without
  // one needs no special case.
  if (Odometer* odometer = engine().FindObjectOfType<Odometer>()) odometer->RefreshUnits();
}

void GUI_Drive::ResetCarHelpers() {
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  // Silent, unlike the other two readers of the settings: in Start they run first and have already
  // logged the warning.
  if (!settings) return;
  // Showing the stored values is not a change by the player: no toggle callbacks run.
  if (engine::UIToggle* toggle = tgABS.Get()) toggle->Set(settings->GetAbs(), false);
  if (engine::UIToggle* toggle = tgTC.Get()) toggle->Set(settings->GetTc(), false);
  if (engine::UIToggle* toggle = tgESP.Get()) toggle->Set(settings->GetEsp(), false);
}

float GUI_Drive::GetWheelAngleScaledToOne() const {
  const CarSteeringWheel* wheel = carSteeringWheel.Get();
  return wheel ? wheel->wheelAngleScaledToOne : 0.0f;
}

// The pressed and the dragged object of a touch can differ, so both are reset, and objects without
// a UIButton are skipped. This changes the look of the buttons; the method itself sends no release
// to the car.
void GUI_Drive::OnAdEnded() {
  Log::Info(LOG_AD_ENDED);
  for (const engine::UITouch& touch : engine::UICamera::Main(engine()).touches()) {
    if (engine::GameObject* pressed = touch.pressed.Get())
      if (auto* button = pressed->GetComponent<engine::UIButton>()) button->SetState(engine::UIButtonState::Normal, true);
    if (engine::GameObject* dragged = touch.dragged.Get())
      if (auto* button = dragged->GetComponent<engine::UIButton>()) button->SetState(engine::UIButtonState::Normal, true);
  }
}

}  // namespace tarmac
