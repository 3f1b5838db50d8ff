/*
 * Checks the height of the HUD's current car at a steady interval and asks the car loader for a
 * reset once it is too low; with no drive manager, HUD or car, a check does nothing.
 */
#include "app/lifeguard.h"

#include "platform/core/game_object.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"

namespace tarmac {

void Lifeguard::Start() {
  // Game-time checks: a paused game (time scale 0) is never reset under the player.
  InvokeRepeating(CHECK_NAME, FIRST_CHECK_SECONDS, CHECK_PERIOD_SECONDS, [this] { CheckCarPositionForLifeguard(); });
}

void Lifeguard::CheckCarPositionForLifeguard() {
  if (!flag) return;
  Manager_Drive* drive = Manager_Drive::instance();
  GUI_Drive* hud = drive ? drive->guiDrive.Get() : nullptr;
  engine::GameObject* car = hud ? hud->currentCar.Get() : nullptr;
  if (!car) return;
  // With the default limit of -11.4, a car at -11 is left alone and one at -12 is reset.
  if (car->transform().position().y > maxY) return;
  flag = false;
  if (Manager_CarLoader* loader = Manager_CarLoader::instance()) loader->ResetCarAtCurrentSpawnPoint();
  flag = true;
}

}  // namespace tarmac
