#pragma once
#include "platform/audio/audio_reverb_filter.h"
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
  // The tunnel reverb, switched on and off by the tunnel triggers.
  engine::Ref<engine::AudioReverbFilter> reverbFilter;

  void Awake() override;
};

}  // namespace tarmac
