/*
 * Binds the type strings found in scene files to the component classes of this module.
 */
#include "game_base/register_base_components.h"

#include "game_base/android_back_button.h"
#include "game_base/data_player_settings.h"
#include "game_base/dont_destroy_on_load.h"
#include "game_base/manager_player_settings.h"
#include "game_base/settings_not_kept_notice.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"

namespace tarmac {

// One line per type; the scene files name them by these strings.
void RegisterBaseComponents(engine::ComponentRegistry& r) {
  // Here and for the notice the string comes from the class's own constant.
  r.Register<DontDestroyOnLoad>(DontDestroyOnLoad::TYPE_NAME);
  // This literal and the next two must match the scene files exactly.
  r.Register<AndroidBackButton>("AndroidBackButton");
  r.Register<Manager_PlayerSettings>("Manager_PlayerSettings");
  r.Register<Data_PlayerSettings>("Data_PlayerSettings");
  r.Register<SettingsNotKeptNotice>(SettingsNotKeptNotice::TYPE_NAME);
}

}  // namespace tarmac
