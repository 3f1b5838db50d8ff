#pragma once

namespace engine {

// Surface of a collider. Two touching surfaces use the average of their values
// (friction and bounciness alike), so a 0.6 box on a 0.6 floor slides with 0.6.
struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
};

}  // namespace engine
