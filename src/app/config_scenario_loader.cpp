#include "app/config_scenario_loader.h"

namespace tarmac {

SceneIndex Config_ScenarioLoader::ZoneToSceneIndex(Zones zone) const {
  switch (zone) {
    case Zones::City_A:
      return cityASceneIndex;
    case Zones::City_B:
      return cityBSceneIndex;
    case Zones::Forest:
      return forestSceneIndex;
    default:
      return -1;
  }
}

Config_ScenarioLoader::Zones Config_ScenarioLoader::SceneIndexToZone(SceneIndex index) const {
  // In this order, so a scene set up as two zones by mistake reads as the first.
  if (index == cityASceneIndex) return Zones::City_A;
  if (index == cityBSceneIndex) return Zones::City_B;
  if (index == forestSceneIndex) return Zones::Forest;
  return Zones::None;
}

const char* ZoneName(Config_ScenarioLoader::Zones zone) {
  switch (zone) {
    case Config_ScenarioLoader::Zones::City_A:
      return "City_A";
    case Config_ScenarioLoader::Zones::City_B:
      return "City_B";
    case Config_ScenarioLoader::Zones::Forest:
      return "Forest";
    default:
      return "None";
  }
}

}  // namespace tarmac
