#pragma once
#include <cstdint>

#include "game_base/game_mode.h"
#include "platform/core/component.h"

namespace tarmac {

// The scene indices the scenario loader works with, set on the loader's object in the
// start scene. The defaults match the build list.
class Config_ScenarioLoader : public engine::Component {
 public:
  enum class Zones : std::int32_t { None = 0, City_A = 1, City_B = 2, Forest = 3 };

  SceneIndex menuSceneIndex = 1;
  SceneIndex gameSceneIndex = 2;
  SceneIndex workshopSceneIndex = 3;
  SceneIndex persistentSceneIndex = 4;
  SceneIndex cityASceneIndex = 5;
  SceneIndex cityBSceneIndex = 6;
  SceneIndex forestSceneIndex = 7;
  SceneIndex checkpointModeSceneIndex = 8;
  // Zone loaded first in free and traffic mode.
  Zones spawnZone = Zones::City_A;

  // The scene of `spawnZone`.
  SceneIndex spawnZoneIndex() const { return ZoneToSceneIndex(spawnZone); }
  // -1 for a value with no zone scene.
  SceneIndex ZoneToSceneIndex(Zones zone) const;
  // None for an index that is no zone scene.
  Zones SceneIndexToZone(SceneIndex index) const;
};

// Member name ("City_A"), for logs; "None" for anything else.
const char* ZoneName(Config_ScenarioLoader::Zones zone);

}  // namespace tarmac
