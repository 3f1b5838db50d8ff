#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/vehicle/vehicle_tuning.h"

namespace engine {

// Reads a car's tuning file (assets/vehicles/*.json). Every field is optional; a missing
// field keeps its default, a field of the wrong type or out of range keeps its default and
// is logged as a warning, so one bad value never throws away the rest of the car.
class VehicleTuningLoader {
 public:
  // False (and the defaults in `out`) when the file cannot be read or is not JSON.
  static bool LoadFile(const std::string& path, VehicleTuning& out);
  // Fills `out` from a parsed document; returns the number of fields that were rejected.
  static int FromJson(const nlohmann::json& doc, VehicleTuning& out);
  // Path of a car under the asset directory, e.g. "compact" -> .../assets/vehicles/compact.json.
  static std::string AssetPath(const std::string& carName);
};

}  // namespace engine
