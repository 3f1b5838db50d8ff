#pragma once
// Minimal form for the game set-up: the pause-menu issue completes it (reverb filter, and
// registering itself with Manager_GameMenu when the game scene creates it).
#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace tarmac {

// Objects of the game scene that other modules reach through Manager_GameMenu.
class GameMenuReferences : public engine::Component {
 public:
  // The traffic system's manager object; destroyed when the game runs without traffic.
  engine::Ref<engine::GameObject> itsManager;
  // Copied onto the player car when the game runs with traffic.
  engine::TemplateRef trafficSpawner;

  void Awake() override;
};

}  // namespace tarmac
