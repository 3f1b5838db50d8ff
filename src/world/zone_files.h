#pragma once
#include <optional>
#include <string>

#include "world/city_layout.h"
#include "world/forest_layout.h"

namespace engine {
class TemplateLibrary;
}

namespace tarmac {

// What the persistent world needs to know of a zone scene without loading it: the
// settings of its generator (a city or the forest), read straight from the scene file.
struct ZoneFile {
  std::string path;
  std::string error;  // empty when read
  std::optional<CityParams> city;
  std::optional<ForestParams> forest;
  // The zone's rectangle on the ground plane.
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

  bool ok() const { return error.empty(); }
  bool Contains(float x, float z, float margin = 0) const {
    return x >= minX - margin && x <= maxX + margin && z >= minZ - margin && z <= maxZ + margin;
  }
};

// Any thread (the library's reads are).
ZoneFile ReadZoneFile(engine::TemplateLibrary& library, const std::string& path);

}  // namespace tarmac
