/*
 * Picks a random group 0 colour for a traffic car, or UNPAINTED when it has none.
 */
#include "vehicle/cars_colors.h"

#include "platform/core/game_object.h"

namespace tarmac {

engine::Color CarsColors::GetColorGroup(engine::GameObject& car) {
  paintCar = car.GetComponent<PaintCar>();
  PaintCar* paint = paintCar.Get();
  if (!paint || paint->paintGroup != PaintCar::PaintGroup::paintGroup0 || colorGroup0.empty()) return UNPAINTED;
  // Both ends are inclusive, hence the minus one.
  std::uniform_int_distribution<std::size_t> pick(0, colorGroup0.size() - 1);
  return colorGroup0[pick(random_)];
}

}  // namespace tarmac
