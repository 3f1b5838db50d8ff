/*
 * Makes the scenario loader, its configuration, the zone model switcher and the loading displays
 * available to scene files. Enum names go in first, then each component with the fields a scene
 * may set. Types registered without fields can be placed in a scene but take no settings from
 * here. Scene index fields share the range -1 to 64.
 */
#include "app/register_scene_flow_components.h"

#include "app/async_load_scene_progress_bar.h"
#include "app/config_scenario_loader.h"
#include "app/game_loading_screen.h"
#include "app/info_zone.h"
#include "app/load2_game_progress_bar.h"
#include "app/manager_scenario_loader.h"
#include "app/zone_lods_loader.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

void RegisterSceneFlowComponents(engine::ComponentRegistry& r) {
  // The strings carry no numbers, so only their position ties them to the enumerators; a new
  // zone's name has to go in at the same place as in the enum.
  engine::EnumNames::Register<Config_ScenarioLoader::Zones>({"None", "City_A", "City_B", "Forest"});

  r.Register<Manager_ScenarioLoader>("Manager_ScenarioLoader");
  // The eight scene indices are range-limited integers, while spawnZone is registered without a
  // range.
  r.Register<Config_ScenarioLoader>("Config_ScenarioLoader")
      .Field("menuSceneIndex", &Config_ScenarioLoader::menuSceneIndex, engine::FieldRange{-1, 64})
      .Field("gameSceneIndex", &Config_ScenarioLoader::gameSceneIndex, engine::FieldRange{-1, 64})
      .Field("workshopSceneIndex", &Config_ScenarioLoader::workshopSceneIndex, engine::FieldRange{-1, 64})
      .Field("persistentSceneIndex", &Config_ScenarioLoader::persistentSceneIndex, engine::FieldRange{-1, 64})
      .Field("cityASceneIndex", &Config_ScenarioLoader::cityASceneIndex, engine::FieldRange{-1, 64})
      .Field("cityBSceneIndex", &Config_ScenarioLoader::cityBSceneIndex, engine::FieldRange{-1, 64})
      .Field("forestSceneIndex", &Config_ScenarioLoader::forestSceneIndex, engine::FieldRange{-1, 64})
      .Field("checkpointModeSceneIndex", &Config_ScenarioLoader::checkpointModeSceneIndex, engine::FieldRange{-1, 64})
      .Field("spawnZone", &Config_ScenarioLoader::spawnZone);
  // The loader walks this list and compares each entry's own sceneIndex with the zone just loaded.
  // A model left out of the list is neither hidden nor shown again by it. lastLoadedZone is
  // run-time state and is not registered.
  r.Register<ZoneLODsLoader>("ZoneLODsLoader").Field("zoneLODs", &ZoneLODsLoader::zoneLODs);
  r.Register<InfoZone>("InfoZone");
  r.Register<AsyncLoadSceneProgressBar>("AsyncLoadSceneProgressBar")
      .Field("sceneIndex", &AsyncLoadSceneProgressBar::sceneIndex, engine::FieldRange{-1, 64})
      .Field("autoDestroyOnLoad", &AsyncLoadSceneProgressBar::autoDestroyOnLoad)
      .Field("showOnlyWhileLoading", &AsyncLoadSceneProgressBar::showOnlyWhileLoading);
  r.Register<Load2GameProgressBar>("Load2GameProgressBar").Field("sceneIndex", &Load2GameProgressBar::sceneIndex, engine::FieldRange{-1, 64});
  // The frame count has a lower bound of 0, unlike the scene indices, whose range starts at -1.
  r.Register<GameLoadingScreen>("GameLoadingScreen")
      .Field("fill", &GameLoadingScreen::fill)
      .Field("stageLabel", &GameLoadingScreen::stageLabel)
      .Field("tipLabel", &GameLoadingScreen::tipLabel)
      .Field("tipKeys", &GameLoadingScreen::tipKeys)
      .Field("framesAfterLoad", &GameLoadingScreen::framesAfterLoad, engine::FieldRange{0, 1000});
}

}  // namespace tarmac
