#include "app/register_scene_flow_components.h"

#include "ads/manager_ads.h"
#include "app/android_back_button.h"
#include "app/async_load_scene_progress_bar.h"
#include "app/config_scenario_loader.h"
#include "app/info_zone.h"
#include "app/load2_game_progress_bar.h"
#include "app/manager_scenario_loader.h"
#include "app/zone_lods_loader.h"
#include "menus/data_player_settings.h"
#include "menus/game_menu_references.h"
#include "menus/manager_cross_promotion.h"
#include "menus/manager_game_menu.h"
#include "menus/manager_player_settings.h"
#include "menus/manager_workshop.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "remote/config_analytics.h"
#include "remote/manager_analytics.h"
#include "remote/manager_remote_configuration.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"

namespace tarmac {

void RegisterSceneFlowComponents(engine::ComponentRegistry& r) {
  engine::EnumNames::Register<Config_ScenarioLoader::Zones>({"None", "City_A", "City_B", "Forest"});

  r.Register<Manager_ScenarioLoader>("Manager_ScenarioLoader");
  r.Register<Config_ScenarioLoader>("Config_ScenarioLoader")
      .Field("menuSceneIndex", &Config_ScenarioLoader::menuSceneIndex)
      .Field("gameSceneIndex", &Config_ScenarioLoader::gameSceneIndex)
      .Field("workshopSceneIndex", &Config_ScenarioLoader::workshopSceneIndex)
      .Field("persistentSceneIndex", &Config_ScenarioLoader::persistentSceneIndex)
      .Field("cityASceneIndex", &Config_ScenarioLoader::cityASceneIndex)
      .Field("cityBSceneIndex", &Config_ScenarioLoader::cityBSceneIndex)
      .Field("forestSceneIndex", &Config_ScenarioLoader::forestSceneIndex)
      .Field("checkpointModeSceneIndex", &Config_ScenarioLoader::checkpointModeSceneIndex)
      .Field("spawnZone", &Config_ScenarioLoader::spawnZone);
  r.Register<ZoneLODsLoader>("ZoneLODsLoader").Field("zoneLODs", &ZoneLODsLoader::zoneLODs);
  r.Register<InfoZone>("InfoZone");
  r.Register<AndroidBackButton>("AndroidBackButton");
  r.Register<AsyncLoadSceneProgressBar>("AsyncLoadSceneProgressBar")
      .Field("sceneIndex", &AsyncLoadSceneProgressBar::sceneIndex)
      .Field("autoDestroyOnLoad", &AsyncLoadSceneProgressBar::autoDestroyOnLoad);
  r.Register<Load2GameProgressBar>("Load2GameProgressBar").Field("sceneIndex", &Load2GameProgressBar::sceneIndex);

  r.Register<Manager_PlayerSettings>("Manager_PlayerSettings");
  r.Register<Data_PlayerSettings>("Data_PlayerSettings");

  // Managers whose own issues complete them; the start scene already holds their objects.
  r.Register<Manager_CarLoader>("Manager_CarLoader");
  r.Register<Manager_Drive>("Manager_Drive");
  r.Register<Manager_GameMenu>("Manager_GameMenu");
  r.Register<GameMenuReferences>("GameMenuReferences")
      .Field("itsManager", &GameMenuReferences::itsManager)
      .Field("trafficSpawner", &GameMenuReferences::trafficSpawner)
      .Field("reverbFilter", &GameMenuReferences::reverbFilter);
  r.Register<Manager_Workshop>("Manager_Workshop")
      .Field("carSpawnPoint2GamePosition", &Manager_Workshop::carSpawnPoint2GamePosition)
      .Field("carSpawnPoint2GameRotation", &Manager_Workshop::carSpawnPoint2GameRotation);
  r.Register<Manager_CrossPromotion>("Manager_CrossPromotion");
  r.Register<Manager_Ads>("Manager_Ads");
  r.Register<Manager_RemoteConfiguration>("Manager_RemoteConfiguration");
  r.Register<Manager_Analytics>("Manager_Analytics");
  r.Register<Config_Analytics>("Config_Analytics")
      .Field("productName", &Config_Analytics::productName)
      .Field("bundleIdentifier", &Config_Analytics::bundleIdentifier)
      .Field("bundleVersion", &Config_Analytics::bundleVersion)
      .Field("androidTrackingCode", &Config_Analytics::androidTrackingCode)
      .Field("iOSTrackingCode", &Config_Analytics::iOSTrackingCode)
      .Field("otherTrackingCode", &Config_Analytics::otherTrackingCode)
      .Field("dispatchPeriod", &Config_Analytics::dispatchPeriod)
      .Field("sampleFrequency", &Config_Analytics::sampleFrequency)
      .Field("sessionTimeout", &Config_Analytics::sessionTimeout)
      .Field("anonymizeIP", &Config_Analytics::anonymizeIP)
      .Field("uncaughtExceptionReporting", &Config_Analytics::uncaughtExceptionReporting)
      .Field("sendLaunchEvent", &Config_Analytics::sendLaunchEvent)
      .Field("dryRun", &Config_Analytics::dryRun);
}

}  // namespace tarmac
