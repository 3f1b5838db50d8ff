/*
 * Makes the pause menu, cross promotion, workshop manager and tunnel reverb components known to
 * the engine by name. Each registration ties a type to the string names of its scene fields, and
 * UI methods are entered separately so that scenes can bind controls to them. Two fields need
 * readers of their own: the background song, which is resolved to a clip, and the promo, which
 * goes through a name table. The strings are what scene data refers to, so renaming a C++ member
 * does not require changing them, but changing a string breaks the scenes that use it.
 */
#include "menus/register_game_menu_components.h"

#include <string>
#include <utility>

#include "menus/data_game_menu.h"
#include "menus/gui_game_menu.h"
#include "menus/gui_game_menu_buttons.h"
#include "menus/config_cross_promotion.h"
#include "menus/cross_promo_activator.h"
#include "menus/cross_promo_contents.h"
#include "menus/data_cross_promotion.h"
#include "menus/gui_cross_promotion.h"
#include "menus/manager_cross_promotion.h"
#include "menus/promo_card.h"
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

// Turns a clip name from scene data into a loaded clip. The readers here return true on success,
// or fill err and return false; the comma expressions do the assignment first and then yield the
// result. JSON null is valid and means no song.
bool ReadSong(GUI_GameMenu& gui, const nlohmann::json& j, engine::FieldContext& ctx, std::string& err) {
  if (j.is_null()) return gui.backgroundSong = nullptr, true;
  if (!j.is_string()) return err = "expected a clip name", false;
  // Checked only once a name is given, so a null song can be read without an engine.
  if (!ctx.engine) return err = "clips need an engine", false;
  // The field is assigned before the check below, so an unknown name also leaves the song null. A
  // wrong JSON type returns earlier and leaves the field as it was.
  gui.backgroundSong = engine::AudioSystem::Of(*ctx.engine).GetClip(j.get<std::string>(), ctx.engine->assetDir());
  if (!gui.backgroundSong) return err = "no sound '" + j.get<std::string>() + "'", false;
  return true;
}

// The promo values are not consecutive, so scene files name them through this table.
constexpr std::pair<const char*, Promo> PROMO_NAMES[] = {
    {"None", Promo::None},       {"Orvik_1", Promo::Orvik_1}, {"Orvik_2", Promo::Orvik_2},
    {"Talus_1", Promo::Talus_1}, {"Talus_2", Promo::Talus_2}, {"Merrow_1", Promo::Merrow_1},
    {"Quint_1", Promo::Quint_1}};

// Compares the text exactly with the table's names: "Talus_1" stores the value 3, while "talus_1"
// is refused. On failure the card keeps the promo it had.
bool ReadPromo(PromoCard& card, const nlohmann::json& j, engine::FieldContext&, std::string& err) {
  if (j.is_string())
    for (const auto& [name, promo] : PROMO_NAMES)
      if (j.get<std::string>() == name) return card.promo = promo, true;
  // Reached both by values that are not strings and by names missing from the table, so a number
  // such as 3 is refused too.
  return err = "expected a promo name (Orvik_1, Talus_2, ...)", false;
}

// Kept apart from the pause screen's own list, but called from it, so one call registers both
// groups.
void RegisterCrossPromotionComponents(engine::ComponentRegistry& r) {
  engine::EnumNames::Register<GUI_CrossPromotion::PromoLocation>({"PROMO_MENU", "PROMO_PAUSE"});
  r.Register<Manager_CrossPromotion>("Manager_CrossPromotion");
  r.Register<Config_CrossPromotion>("Config_CrossPromotion");
  r.Register<Data_CrossPromotion>("Data_CrossPromotion");
  r.Register<GUI_CrossPromotion>("GUI_CrossPromotion")
      .Field("promoLocation", &GUI_CrossPromotion::promoLocation)
      .Field("pnPromo", &GUI_CrossPromotion::pnPromo)
      .Field("spPromoImage", &GUI_CrossPromotion::spPromoImage);
  // Custom is used because the promo's values have gaps, such as the one between 4 and 8.
  r.Register<PromoCard>("PromoCard").Custom("promo", ReadPromo).Field("picture", &PromoCard::picture);
  r.Register<CrossPromoActivator>("CrossPromoActivator")
      .Field("CrossPromoPopUp", &CrossPromoActivator::CrossPromoPopUp);
  r.Register<CrossPromoContents>("CrossPromoContents")
      .Field("Images", &CrossPromoContents::Images)
      .Field("PopupHeaderLabel", &CrossPromoContents::PopupHeaderLabel)
      .Field("PromoLabel", &CrossPromoContents::PromoLabel)
      .Field("PromoImage", &CrossPromoContents::PromoImage);

  using engine::UIMethodTable;
  // The two strings form the name a scene binds to, in the form "GUI_CrossPromotion.ShowPromo".
  UIMethodTable::Register<GUI_CrossPromotion>("GUI_CrossPromotion", "ShowPromo", &GUI_CrossPromotion::ShowPromo);
  UIMethodTable::Register<GUI_CrossPromotion>("GUI_CrossPromotion", "ShowMoreGames",
                                              &GUI_CrossPromotion::ShowMoreGames);
  UIMethodTable::Register<PromoCard>("PromoCard", "Open", &PromoCard::Open);
  UIMethodTable::Register<CrossPromoActivator>("CrossPromoActivator", "CloseCrossPromo",
                                               &CrossPromoActivator::CloseCrossPromo);
  UIMethodTable::Register<CrossPromoContents>("CrossPromoContents", "ClickButton", &CrossPromoContents::ClickButton);
}

}  // namespace

void RegisterGameMenuComponents(engine::ComponentRegistry& r) {
  // The names carry no values of their own, so their order has to stay in step with the enum's.
  engine::EnumNames::Register<GameMenuButton>(
      {"NONE", "RESUME", "EXIT", "ARROWS_CONTROL", "STEER_CONTROL", "ACCEL_CONTROL"});
  r.Register<Manager_GameMenu>("Manager_GameMenu");
  r.Register<GameMenuReferences>("GameMenuReferences")
      .Field("itsManager", &GameMenuReferences::itsManager)
      .Field("trafficSpawner", &GameMenuReferences::trafficSpawner)
      .Field("reverbFilter", &GameMenuReferences::reverbFilter);
  // Both fields are also overwritten at run time when the car leaves for the workshop, so scene
  // values serve only until then.
  r.Register<Manager_Workshop>("Manager_Workshop")
      .Field("carSpawnPoint2GamePosition", &Manager_Workshop::carSpawnPoint2GamePosition)
      .Field("carSpawnPoint2GameRotation", &Manager_Workshop::carSpawnPoint2GameRotation);
  RegisterCrossPromotionComponents(r);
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
  // These three take the change callbacks of the units, volume and language controls; a control
  // bound to a name not entered here has no method to reach.
  UIMethodTable::Register<GUI_GameMenuButtons>("GUI_GameMenuButtons", "OnChangeUnitsValue",
                                               &GUI_GameMenuButtons::OnChangeUnitsValue);
  UIMethodTable::Register<GUI_GameMenuButtons>("GUI_GameMenuButtons", "OnChangeVolumeValue",
                                               &GUI_GameMenuButtons::OnChangeVolumeValue);
  UIMethodTable::Register<GUI_GameMenuButtons>("GUI_GameMenuButtons", "OnChangeLanguageValue",
                                               &GUI_GameMenuButtons::OnChangeLanguageValue);
}

}  // namespace tarmac
