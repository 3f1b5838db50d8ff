/*
 * Hands itself to the game menu manager on waking, if there is one.
 */
#include "menus/game_menu_references.h"

#include "menus/manager_game_menu.h"

namespace tarmac {

void GameMenuReferences::Awake() {
  if (Manager_GameMenu* menu = Manager_GameMenu::instance()) menu->gameMenuReferences = this;
}

}  // namespace tarmac
