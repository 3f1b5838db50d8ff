#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace tarmac {

// In each zone scene: tells the scenario loader where the zone's spawn point is, so the
// zone scene loaded last decides where a fallen car is put back.
class InfoZone : public engine::Component {
 public:
  static constexpr const char* SPAWN_POINT_TAG = "SpawnPoint";

  // The object tagged "SpawnPoint" that the tag search found (its placement is the point).
  engine::Ref<engine::GameObject> spawnPoint;

  void Start() override;
};

}  // namespace tarmac
