#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tarmac {

// A slow spinner (the course's markers): a turn about the vertical axis at 100 degrees
// per second of game time.
class Rotate : public engine::Component {
 public:
  static constexpr float DEGREES_PER_SECOND = 100.0f;
  engine::Vec3 angle{0.0f};

  void Start() override;
  void Update() override;
};

}  // namespace tarmac
