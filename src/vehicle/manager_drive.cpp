/*
 * Connects a newly loaded player car to the driving HUD. Start subscribes to the loader's event
 * with this manager as owner, and OnDestroy drops the subscription by that owner. Between the two,
 * an event hands the car's components to the HUD and the stored driver aids to the car.
 */
#include "vehicle/manager_drive.h"

#include "game_base/manager_player_settings.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_damage.h"
#include "platform/vehicle/vehicle_physics.h"
#include "vehicle/car_status.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/vehicle_varnel_camera_controller.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac {

void Manager_Drive::Start() {
  if (Manager_CarLoader* loader = Manager_CarLoader::instance())
    loader->OnPlayerCarLoaded.Add([this](engine::GameObject* car) { OnPlayerCarLoaded(car); }, this);
}

void Manager_Drive::OnDestroy() {
  Singleton<Manager_Drive>::OnDestroy();
  // Asked without a lookup once the loader is gone, so quitting logs no warning.
  if (Manager_CarLoader::applicationIsQuitting()) return;
  if (Manager_CarLoader* loader = Manager_CarLoader::instance()) loader->OnPlayerCarLoaded.RemoveOwner(this);
}

void Manager_Drive::SetCurrentCar(engine::GameObject* currentCar) {
  GUI_Drive* gui = guiDrive.Get();
  if (!gui) return;
  gui->currentCar = currentCar;
  engine::Camera* camera = engine::Camera::Main(engine());
  // Looked up again on each call; without a main camera the HUD gets a null controller instead of
  // keeping an old one.
  gui->cameraController = camera ? camera->GetComponent<VehicleVarnelCameraController>() : nullptr;
}

void Manager_Drive::OnPlayerCarLoaded(engine::GameObject* car) {
  GUI_Drive* gui = guiDrive.Get();
  if (!car || !gui) {
    engine::Log::Warning("A player car was loaded with no driving HUD to show it");
    return;
  }
  SetCurrentCar(car);
  auto* input = car->GetComponent<VehicleVarnelInput>();
  auto* controller = car->GetComponent<engine::VehiclePhysics>();
  auto* damage = car->GetComponent<engine::VehicleDamage>();
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  // With no settings or no physics component the car's aids stay as they are, and the HUD is still
  // bound below.
  if (controller && settings) {
    controller->abs = settings->GetAbs();
    controller->tractionControl = settings->GetTc();
    controller->stabilityControl = settings->GetEsp();
  }
  gui->currentCarInputController = input;
  gui->currentVehicleController = controller;
  gui->currentVehicleDamage = damage;
  gui->carStatus = car->GetComponent<CarStatus>();
  // Set last, once the pointers above are in place; those may be null when the car lacks the
  // component.
  gui->isCarReady = true;
}

void Manager_Drive::Resume() {
  if (GUI_Drive* gui = guiDrive.Get()) gui->Resume();
}

float Manager_Drive::GetWheelAngleScaledToOne() const {
  const GUI_Drive* gui = guiDrive.Get();
  return gui ? gui->GetWheelAngleScaledToOne() : 0.0f;
}

}  // namespace tarmac
