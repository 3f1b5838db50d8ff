/*
 * Makes the main menu's components known to the engine by name, with their scene fields and the
 * screen methods that buttons may call. Most fields map straight to members; the menu button code
 * has its own reader, which accepts a name or a number. The registered strings are the contract
 * with the scene data and must match it exactly.
 */
#include "menus/register_main_menu_components.h"

#include <string>
#include <utility>

#include "menus/data_main_menu.h"
#include "menus/gui_main_menu.h"
#include "menus/gui_main_menu_buttons.h"
#include "menus/manager_main_menu.h"
#include "menus/menu_car_turntable.h"
#include "menus/product_name_label.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "platform/render/model_renderer.h"
#include "platform/ui/ui_callback.h"

namespace tarmac {

namespace {

using MainMenuButton = GUI_MainMenuButtons::MainMenuButton;

// The codes are not consecutive, so scene files name them through this table (or give
// the number).
constexpr std::pair<const char*, MainMenuButton> BUTTON_CODES[] = {
    {"DRIVE", MainMenuButton::DRIVE},
    {"TRAFFIC_MODE", MainMenuButton::TRAFFIC_MODE},
    {"CHECKPOINT_MODE", MainMenuButton::CHECKPOINT_MODE},
    {"FREE_MODE", MainMenuButton::FREE_MODE},
    {"SHOWMAINMENU", MainMenuButton::SHOWMAINMENU},
    {"SHOW_RATE_US", MainMenuButton::SHOW_RATE_US},
    {"RATE", MainMenuButton::RATE},
};

// Stores the code and returns true, or describes the problem in err and returns false with the
// button's code unchanged.
bool ReadButtonCode(GUI_MainMenuButtons& b, const nlohmann::json& j, engine::FieldContext&, std::string& err) {
  if (j.is_number_integer()) {
    // The number is the enum value itself, not a position in the table, and it is not compared
    // with the table's entries.
    b.mainMenuButton = static_cast<MainMenuButton>(j.get<int>());
    return true;
  }
  if (j.is_string()) {
    // The match is exact and case-sensitive: "RATE" finds its entry, while "Rate" runs through the
    // whole table and ends in the error below.
    for (const auto& [name, code] : BUTTON_CODES)
      if (j.get<std::string>() == name) {
        b.mainMenuButton = code;
        return true;
      }
    return err = "no menu button code named '" + j.get<std::string>() + "'", false;
  }
  return err = "expected a menu button code", false;
}

}  // namespace

void RegisterMainMenuComponents(engine::ComponentRegistry& r) {
  r.Register<Manager_MainMenu>("Manager_MainMenu");
  r.Register<Data_MainMenu>("Data_MainMenu");
  r.Register<GUI_MainMenu>("GUI_MainMenu")
      .Field("pnMainMenu", &GUI_MainMenu::pnMainMenu)
      .Field("pnGameMode", &GUI_MainMenu::pnGameMode)
      .Field("btRateUs", &GUI_MainMenu::btRateUs)
      .Field("lbGameTitle", &GUI_MainMenu::lbGameTitle);
  r.Register<GUI_MainMenuButtons>("GUI_MainMenuButtons").Custom("mainMenuButton", ReadButtonCode);
  r.Register<ProductNameLabel>("ProductNameLabel");
  // The speed's range includes negative values, which turn the car the other way. With turnSeconds
  // at 0 the car rests from the start, because the elapsed time is already not below it.
  r.Register<MenuCarTurntable>("MenuCarTurntable")
      .Field("body", &MenuCarTurntable::body)
      .Field("defaultCarColor", &MenuCarTurntable::defaultCarColor)
      .Field("degreesPerSecond", &MenuCarTurntable::degreesPerSecond, engine::FieldRange{-3600, 3600})
      .Field("turnSeconds", &MenuCarTurntable::turnSeconds, engine::FieldRange{0, 3600});

  using M = GUI_MainMenu;
  // Method names are entered one by one, so a new public method of the screen cannot be bound from
  // a scene until it gets a line here.
  engine::UIMethodTable::Register<M>("GUI_MainMenu", "ShowMainMenu", &M::ShowMainMenu);
  engine::UIMethodTable::Register<M>("GUI_MainMenu", "ShowGameMode", &M::ShowGameMode);
  engine::UIMethodTable::Register<M>("GUI_MainMenu", "ShowRateUs", &M::ShowRateUs);
  engine::UIMethodTable::Register<M>("GUI_MainMenu", "BtFreeMode", &M::BtFreeMode);
  engine::UIMethodTable::Register<M>("GUI_MainMenu", "BtTrafficMode", &M::BtTrafficMode);
  engine::UIMethodTable::Register<M>("GUI_MainMenu", "BtCheckpointMode", &M::BtCheckpointMode);
}

}  // namespace tarmac
