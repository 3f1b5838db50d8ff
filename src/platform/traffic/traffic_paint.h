#pragma once
#include "platform/core/math.h"

namespace engine {

class GameObject;

// The game paints traffic cars. The spawner asks a component on its own object that
// implements TrafficColorSource for each new car's colour, and hands that colour to the
// car's component that implements TrafficPaintTarget.
class TrafficColorSource {
 public:
  virtual ~TrafficColorSource() = default;
  virtual Color GetColorGroup(GameObject& car) = 0;
};

class TrafficPaintTarget {
 public:
  virtual ~TrafficPaintTarget() = default;
  virtual void IniPaintMaterials(Color color) = 0;
};

}  // namespace engine
