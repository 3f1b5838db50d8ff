#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tarmac {

struct CityParams;
struct CountryParams;
struct ForestParams;
struct ParkParams;

// How much world one generator may make. Each field has its own range; these limits hold the
// settings together (an area's corners, the city's size from its blocks and margin, the
// forest's grid), so that no mix of values inside their ranges asks for gigabytes or minutes.
// Each check returns the reason the settings are refused, or an empty string.
class AreaLimits {
 public:
  // The widest area, each way: the world today is 3.6 km across.
  static constexpr float MAX_SPAN = 10000.0f;
  // Control points of roads and rivers stay this close to their area.
  static constexpr float PATH_SLACK = 500.0f;
  // The forest's land grid, in points.
  static constexpr double MAX_GRID_POINTS = 1.0e6;
  // Objects one city places (each a template: lamps, benches, bins, bollards, fences).
  static constexpr std::size_t MAX_PLACED_OBJECTS = 20000;
  // Cells along one side of anything cut into cells (ground tiles, a path's pieces).
  static constexpr int MAX_CELLS = 100000;

  static std::string CheckArea(engine::Vec2 min, engine::Vec2 max);
  static std::string CheckCity(const CityParams& p);
  static std::string CheckForest(const ForestParams& p);
  static std::string CheckCountry(const CountryParams& p);
  static std::string CheckPark(const ParkParams& p);

  // How many cells of `cell` metres cover `span`, rounded up: at least 1 and at most
  // MAX_CELLS, also for a span or cell no setting should give (huge, zero, not a number), so
  // that the conversion to int is always defined.
  static int Cells(float span, float cell);

 private:
  static std::string CheckPath(const std::vector<engine::Vec3>& points, engine::Vec2 min, engine::Vec2 max,
                               const char* what);
};

}  // namespace tarmac
