#pragma once

namespace engine {
class ComponentRegistry;
// TrafficManager, TrafficSpawner, TrafficCar and TrafficLanes with their scene fields.
void RegisterTrafficComponents(ComponentRegistry& registry);
}  // namespace engine
