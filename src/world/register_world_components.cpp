#include "world/register_world_components.h"

#include "world/city_generator.h"
#include "world/country_generator.h"
#include "world/forest_generator.h"
#include "world/park_generator.h"
#include "world/world_lane_graph.h"
#include "world/zone_stand_in_generator.h"
#include "world/prop_models.h"
#include "platform/core/component_registry.h"
#include "platform/render/model_library.h"

namespace tarmac {

namespace {

template <typename C, typename P>
void RegisterGenerator(engine::ComponentRegistry& registry, const char* name, const engine::ParamTable<P>& fields,
                       P C::*params) {
  // A generator makes a whole area: stamped from a template (a prop the city places by the
  // hundred) it would multiply the world.
  auto builder = registry.Register<C>(name).SceneOnly();
  fields.RegisterOn(builder, params);
}

}  // namespace

void RegisterWorldComponents(engine::ComponentRegistry& registry) {
  // The models the generators stamp; the props' templates name them too.
  static const bool propsAdded = [] {
    AddPropModels(engine::ModelLibrary::Instance());
    return true;
  }();
  (void)propsAdded;
  RegisterGenerator(registry, "CityGenerator", CityGenerator::Fields(), &CityGenerator::params);
  RegisterGenerator(registry, "ForestGenerator", ForestGenerator::Fields(), &ForestGenerator::params);
  RegisterGenerator(registry, "CountryGenerator", CountryGenerator::Fields(), &CountryGenerator::params);
  RegisterGenerator(registry, "ZoneStandInGenerator", ZoneStandInGenerator::Fields(), &ZoneStandInGenerator::params);
  RegisterGenerator(registry, "ParkGenerator", ParkGenerator::Fields(), &ParkGenerator::params);
  RegisterGenerator(registry, "WorldLaneGraph", WorldLaneGraph::Fields(), &WorldLaneGraph::params);
}

}  // namespace tarmac
