/*
 * Carries the car's return placement and the current workshop screen between scenes, and asks the
 * scene flow for the switch.
 */
#include "menus/manager_workshop.h"

#include "game_base/game_flow.h"
#include "menus/gui_workshop.h"
#include "platform/core/log.h"

namespace tarmac {

GUI_Workshop* Manager_Workshop::gui_Workshop() const { return gui_Workshop_.Get(); }

void Manager_Workshop::SetGui_Workshop(GUI_Workshop* gui) { gui_Workshop_ = gui; }

void Manager_Workshop::LoadWorkshopScene(const engine::GameObject& spawnPoint) {
  // Kept before the flow is looked up, so the placement is updated even if no switch follows.
  carSpawnPoint2GamePosition = spawnPoint.transform().position();
  carSpawnPoint2GameRotation = spawnPoint.transform().eulerAngles();
  if (GameFlow* flow = GameFlow::Find())
    flow->LoadWorkshopScene();
  else
    engine::Log::Error("No scene flow to load the workshop scene: the car stays in the game");
}

}  // namespace tarmac
