/*
 * Passes a request to clear touch input on to the loaded player car, and does nothing when the
 * loader, the car or its input component is absent.
 */
#include "vehicle/player_car_touch_reset.h"

#include "vehicle/manager_car_loader.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac {

void PlayerCarTouchReset::Install() {
  PlayerCarControls::SetFinder([]() -> PlayerCarControls* {
    // Created on the first lookup and shared by later ones.
    static PlayerCarTouchReset reset;
    return &reset;
  });
}

void PlayerCarTouchReset::ResetAllTouchInput() {
  Manager_CarLoader* loader = Manager_CarLoader::instance();
  engine::GameObject* car = loader ? loader->playerCar() : nullptr;
  if (!car) return;
  if (VehicleVarnelInput* input = car->GetComponent<VehicleVarnelInput>()) input->ResetAllTouchInput();
}

}  // namespace tarmac
