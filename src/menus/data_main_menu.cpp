/*
 * Reads and writes one flag in the scrambled preference store; until it is first written, it reads
 * as false.
 */
#include "menus/data_main_menu.h"

#include "platform/core/engine.h"
#include "platform/storage/preferences.h"

namespace tarmac {

bool Data_MainMenu::policyViewed() {
  return engine::Preferences::Of(engine()).scrambled().GetBool(KEY_POLICY_VIEWED, false);
}

void Data_MainMenu::policyViewed(bool value) {
  engine::Preferences::Of(engine()).scrambled().SetBool(KEY_POLICY_VIEWED, value);
}

}  // namespace tarmac
