/*
 * Checks world generation parameters against fixed limits and answers with the reason for refusal
 * as text, or an empty string when they fit. The city, forest, country and park checks build on
 * CheckArea, with CheckPath for roads and rivers, and report the first failure they meet. Cells
 * turns a span into a bounded cell count.
 */
#include "world/area_limits.h"

#include <cmath>
#include <cstdio>

#include "world/city_layout.h"
#include "world/country_generator.h"
#include "world/forest_layout.h"
#include "world/park_generator.h"

namespace tarmac {

namespace {
std::string Metres(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g m", v);
  return buf;
}
}  // namespace

std::string AreaLimits::CheckArea(engine::Vec2 min, engine::Vec2 max) {
  for (int axis = 0; axis < 2; ++axis) {
    // Widened before subtracting, so far apart float bounds neither overflow nor lose precision.
    const double span = double(max[axis]) - double(min[axis]);
    const char* name = axis == 0 ? "x" : "z";
    // Written as a negation so that a NaN span is refused too.
    if (!(span > 0)) return std::string("the area's max ") + name + " is not above its min";
    if (span > MAX_SPAN)
      return std::string("the area is ") + Metres(span) + " across in " + name + ", more than the " +
             Metres(MAX_SPAN) + " an area may span";
  }
  return {};
}

std::string AreaLimits::CheckPath(const std::vector<engine::Vec3>& points, engine::Vec2 min, engine::Vec2 max,
                                  const char* what) {
  // The area's y holds world z here; a point's height is not checked, and an empty path passes.
  for (const engine::Vec3& p : points) {
    if (p.x < min.x - PATH_SLACK || p.x > max.x + PATH_SLACK || p.z < min.y - PATH_SLACK ||
        p.z > max.y + PATH_SLACK)
      return std::string("a point of the ") + what + " lies more than " + Metres(PATH_SLACK) +
             " outside the area";
  }
  return {};
}

std::string AreaLimits::CheckCity(const CityParams& p) {
  // The extent and the object count are known only from a finished plan, so the city is planned in
  // full before it is judged.
  const CityPlan plan = PlanCity(p);
  std::string why = CheckArea({plan.minX, plan.minZ}, {plan.maxX, plan.maxZ});
  if (!why.empty()) return why + " (its blocks, streets and margin)";
  if (plan.props.size() > MAX_PLACED_OBJECTS)
    return "it would place " + std::to_string(plan.props.size()) + " objects, more than the " +
           std::to_string(MAX_PLACED_OBJECTS) + " a city may place";
  return {};
}

std::string AreaLimits::CheckForest(const ForestParams& p) {
  std::string why = CheckArea(p.min, p.max);
  if (!why.empty()) return why;
  // Grid points per axis are cells plus one: 100 m by 100 m with 10 m cells gives 11 * 11 = 121.
  // Doubles keep a tiny cell from overflowing an integer count.
  const double points = (double(p.max.x - p.min.x) / p.cell + 1) * (double(p.max.y - p.min.y) / p.cell + 1);
  if (points > MAX_GRID_POINTS)
    return "a land grid of " + Metres(p.cell) + " cells over this area has " + std::to_string(std::lround(points)) +
           " points, more than " + std::to_string(std::lround(MAX_GRID_POINTS));
  why = CheckPath(p.road, p.min, p.max, "road");
  return why.empty() ? CheckPath(p.river, p.min, p.max, "river") : why;
}

std::string AreaLimits::CheckCountry(const CountryParams& p) {
  std::string why = CheckArea(p.min, p.max);
  // Once a reason is found the remaining roads are skipped, so the first one is kept.
  for (const auto& road : p.roads)
    if (why.empty()) why = CheckPath(road, p.min, p.max, "roads");
  return why;
}

std::string AreaLimits::CheckPark(const ParkParams& p) { return CheckArea(p.min, p.max); }

int AreaLimits::Cells(float span, float cell) {
  // Rounds up so the cells cover the whole span: 10 m in 4 m cells gives 3.
  const double n = std::ceil(double(span) / double(cell));
  if (!(n >= 1)) return 1;  // also NaN
  // Compared before the cast, because converting a double too large for int is undefined.
  return n > MAX_CELLS ? MAX_CELLS : static_cast<int>(n);
}

}  // namespace tarmac
