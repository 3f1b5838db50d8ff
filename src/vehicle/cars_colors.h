#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/traffic/traffic_paint.h"
#include "vehicle/paint_car.h"

namespace tarmac {

// On the traffic spawner's object: picks the colour of each traffic car it makes.
class CarsColors : public engine::Component, public engine::TrafficColorSource {
 public:
  enum class ColorGroups : std::int32_t { colorGroup0 = 0, colorGroup1 = 1, colorGroup2 = 2 };
  // Cars of the other paint groups come out in this colour.
  static constexpr engine::Color UNPAINTED{1.0f, 0.0f, 1.0f, 1.0f};

  std::vector<engine::Color> colorGroup0;
  std::vector<engine::Color> colorGroup1;
  std::vector<engine::Color> colorGroup2;
  // The paint component of the car asked about last.
  engine::Ref<PaintCar> paintCar;
  ColorGroups colorGroups = ColorGroups::colorGroup0;

  engine::Color GetColorGroup(engine::GameObject& car) override;

 private:
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace tarmac
