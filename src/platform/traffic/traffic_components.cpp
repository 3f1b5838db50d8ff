/*
 * Binds the traffic components to the names and fields a scene may set, most numbers with an
 * allowed range. Only tuning values are listed; driving state such as a car's lane or speed is set
 * at run time by PlaceOnLane and the manager.
 */
#include "platform/traffic/traffic_components.h"

#include "platform/core/component_registration.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lanes.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/traffic/traffic_spawner.h"

namespace engine {

void RegisterTrafficComponents(ComponentRegistry& registry) {
  // `seed` is used in Awake, and `maxCars` is checked only when TakeCar finds no pooled car to
  // reuse.
  registry.Register<TrafficManager>("TrafficManager")
      .Field("carTemplates", &TrafficManager::carTemplates)
      .Field("maxCars", &TrafficManager::maxCars, FieldRange{0, 10000})
      .Field("seed", &TrafficManager::seed)
      .Field("contactRadius", &TrafficManager::contactRadius, FieldRange{0, 100000});
  registry.Register<TrafficSpawner>("TrafficSpawner")
      .Field("spawnMinRadius", &TrafficSpawner::spawnMinRadius, FieldRange{0, 100000})
      .Field("spawnMaxRadius", &TrafficSpawner::spawnMaxRadius, FieldRange{0, 100000})
      .Field("despawnRadius", &TrafficSpawner::despawnRadius, FieldRange{0, 100000})
      .Field("targetCars", &TrafficSpawner::targetCars, FieldRange{0, 10000})
      .Field("checkInterval", &TrafficSpawner::checkInterval, FieldRange{0, 3600});
  registry.Register<TrafficCar>("TrafficCar")
      .Field("length", &TrafficCar::length, FieldRange{0.1, 100})
      .Field("speedFactor", &TrafficCar::speedFactor, FieldRange{0, 10})
      .Custom("maxAcceleration", [](TrafficCar& c, const nlohmann::json& j, FieldContext& ctx, std::string& e) {
        // The value sits inside `model`, out of reach of a plain TrafficCar member pointer, so a
        // reader function writes it there.
        return FieldTraits<float>::Read(j, c.model.maxAcceleration, ctx, e);
      })
      .Custom("timeHeadway", [](TrafficCar& c, const nlohmann::json& j, FieldContext& ctx, std::string& e) {
        return FieldTraits<float>::Read(j, c.model.timeHeadway, ctx, e);
      });
  // No fields: its graph comes through SetGraph.
  registry.Register<TrafficLanes>("TrafficLanes");
}

}  // namespace engine
