#pragma once
#include "platform/core/component.h"

namespace tarmac {

// Watches the car the HUD shows and puts it back at the zone's spawn point when it has
// fallen out of the world.
class Lifeguard : public engine::Component {
 public:
  static constexpr float DEFAULT_MAX_Y = -11.4f;
  static constexpr float FIRST_CHECK_SECONDS = 1.0f;
  static constexpr float CHECK_PERIOD_SECONDS = 0.3f;
  static constexpr const char* CHECK_NAME = "CheckCarPositionForLifeguard";

  // At or below this world height the car counts as fallen.
  float maxY = DEFAULT_MAX_Y;
  // False while a reset is carried out.
  bool flag = true;

  void Start() override;
  void CheckCarPositionForLifeguard();
};

}  // namespace tarmac
