#include "platform/traffic/traffic_components.h"

#include "platform/core/component_registration.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lanes.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/traffic/traffic_spawner.h"

namespace engine {

void RegisterTrafficComponents(ComponentRegistry& registry) {
  registry.Register<TrafficManager>("TrafficManager")
      .Field("carTemplates", &TrafficManager::carTemplates)
      .Field("maxCars", &TrafficManager::maxCars)
      .Field("seed", &TrafficManager::seed)
      .Field("contactRadius", &TrafficManager::contactRadius);
  registry.Register<TrafficSpawner>("TrafficSpawner")
      .Field("spawnMinRadius", &TrafficSpawner::spawnMinRadius)
      .Field("spawnMaxRadius", &TrafficSpawner::spawnMaxRadius)
      .Field("despawnRadius", &TrafficSpawner::despawnRadius)
      .Field("targetCars", &TrafficSpawner::targetCars)
      .Field("checkInterval", &TrafficSpawner::checkInterval);
  registry.Register<TrafficCar>("TrafficCar")
      .Field("length", &TrafficCar::length)
      .Field("speedFactor", &TrafficCar::speedFactor)
      .Custom("maxAcceleration", [](TrafficCar& c, const nlohmann::json& j, FieldContext& ctx, std::string& e) {
        return FieldTraits<float>::Read(j, c.model.maxAcceleration, ctx, e);
      })
      .Custom("timeHeadway", [](TrafficCar& c, const nlohmann::json& j, FieldContext& ctx, std::string& e) {
        return FieldTraits<float>::Read(j, c.model.timeHeadway, ctx, e);
      });
  registry.Register<TrafficLanes>("TrafficLanes");
}

}  // namespace engine
