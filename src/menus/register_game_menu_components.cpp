#include "menus/register_game_menu_components.h"

#include <string>

#include "menus/data_game_menu.h"
#include "menus/gui_game_menu.h"
#include "menus/gui_game_menu_buttons.h"
#include "menus/manager_cross_promotion.h"
#include "menus/manager_game_menu.h"
#include "menus/manager_workshop.h"
#include "menus/game_menu_references.h"
#include "menus/tunnel_reverb.h"
#include "platform/audio/audio_system.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/field_traits.h"
#include "platform/ui/ui_callback.h"

namespace tarmac {

namespace {

bool ReadSong(GUI_GameMenu& gui, const nlohmann::json& j, engine::FieldContext& ctx, std::string& err) {
  if (j.is_null()) return gui.backgroundSong = nullptr, true;
  if (!j.is_string()) return err = "expected a clip name", false;
  if (!ctx.engine) return err = "clips need an engine", false;
  gui.backgroundSong = engine::AudioSystem::Of(*ctx.engine).GetClip(j.get<std::string>(), ctx.engine->assetDir());
  if (!gui.backgroundSong) return err = "no sound '" + j.get<std::string>() + "'", false;
  return true;
}

}  // namespace

void RegisterGameMenuComponents(engine::ComponentRegistry& r) {
  engine::EnumNames::Register<GameMenuButton>(
      {"NONE", "RESUME", "EXIT", "ARROWS_CONTROL", "STEER_CONTROL", "ACCEL_CONTROL"});
  r.Register<Manager_GameMenu>("Manager_GameMenu");
  r.Register<GameMenuReferences>("GameMenuReferences")
      .Field("itsManager", &GameMenuReferences::itsManager)
      .Field("trafficSpawner", &GameMenuReferences::trafficSpawner)
      .Field("reverbFilter", &GameMenuReferences::reverbFilter);
  r.Register<Manager_Workshop>("Manager_Workshop")
      .Field("carSpawnPoint2GamePosition", &Manager_Workshop::carSpawnPoint2GamePosition)
      .Field("carSpawnPoint2GameRotation", &Manager_Workshop::carSpawnPoint2GameRotation);
  r.Register<Manager_CrossPromotion>("Manager_CrossPromotion");
  r.Register<TunnelReverb>("TunnelReverb");
  r.Register<Data_GameMenu>("Data_GameMenu");
  r.Register<GUI_GameMenu>("GUI_GameMenu")
      .Field("pnPause", &GUI_GameMenu::pnPause)
      .Field("sbControlButtons", &GUI_GameMenu::sbControlButtons)
      .Field("arrowsControl", &GUI_GameMenu::arrowsControl)
      .Field("steeringWheelControl", &GUI_GameMenu::steeringWheelControl)
      .Field("accelerometerControl", &GUI_GameMenu::accelerometerControl)
      .Field("tgUnits", &GUI_GameMenu::tgUnits)
      .Field("slVolume", &GUI_GameMenu::slVolume)
      .Custom("backgroundSong", ReadSong)
      .Field("mTLanguage", &GUI_GameMenu::mTLanguage);
  r.Register<GUI_GameMenuButtons>("GUI_GameMenuButtons").Field("gameMenuButton", &GUI_GameMenuButtons::gameMenuButton);

  using engine::UIMethodTable;
  UIMethodTable::Register<GUI_GameMenuButtons>("GUI_GameMenuButtons", "OnChangeUnitsValue",
                                               &GUI_GameMenuButtons::OnChangeUnitsValue);
  UIMethodTable::Register<GUI_GameMenuButtons>("GUI_GameMenuButtons", "OnChangeVolumeValue",
                                               &GUI_GameMenuButtons::OnChangeVolumeValue);
  UIMethodTable::Register<GUI_GameMenuButtons>("GUI_GameMenuButtons", "OnChangeLanguageValue",
                                               &GUI_GameMenuButtons::OnChangeLanguageValue);
}

}  // namespace tarmac
