/*
 * Turns the streets and roads of several zone scenes, plus the country roads, into one lane graph
 * and publishes it to traffic. MakeJob copies the settings it needs into a job, the job writes the
 * finished graph into a shared slot, and OnGenerated takes it from there, so that step has to come
 * after the job has ended.
 */
#include "world/world_lane_graph.h"

#include "world/country_generator.h"
#include "world/forest_layout.h"
#include "world/lane_graph_builder.h"
#include "world/zone_files.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/traffic/traffic_lanes.h"

namespace tarmac {

const engine::ParamTable<LaneGraphParams>& WorldLaneGraph::Fields() {
  static const engine::ParamTable<LaneGraphParams> table = [] {
    engine::ParamTable<LaneGraphParams> t;
    t.Add("zoneScenes", &LaneGraphParams::zoneScenes);
    return t;
  }();
  return table;
}

WorldGenerator::Job WorldLaneGraph::MakeJob() {
  LaneGraphParams p = params;
  CountryParams country;
  if (auto* c = GetComponent<CountryGenerator>()) country = c->params;
  else engine::Log::Warning("WorldLaneGraph: no CountryGenerator beside it; only the zones' lanes", gameObject());
  engine::TemplateLibrary* library = &engine().templates();
  // A new slot for each job. The lambda holds its own reference, so a job still running writes to
  // live memory even when this component is gone or a later call has replaced result_.
  result_ = std::make_shared<std::shared_ptr<const engine::LaneGraph>>();
  auto result = result_;
  return [p, country, library, result](const std::atomic<bool>&) {
    LaneGraphBuilder builder;
    for (const std::string& path : p.zoneScenes) {
      ZoneFile zone = ReadZoneFile(*library, path);
      if (!zone.ok()) {
        engine::Log::Warning("WorldLaneGraph: " + zone.error);
        // One unreadable zone costs only its own lanes; the others still join the graph.
        continue;
      }
      if (zone.city) builder.AddCity(PlanCity(*zone.city));
      if (zone.forest) {
        ForestPlan plan = PlanForest(*zone.forest);
        std::vector<engine::Vec3> line = plan.roadLine;
        for (auto& v : line) v.y += 0.03f;
        builder.AddRoad(line, zone.forest->roadWidth * 0.25f, 3.5f, LaneGraphBuilder::FOREST_SPEED);
      }
    }
    for (const auto& line : CountryGenerator::RoadLines(country))
      builder.AddRoad(line, country.roadWidth * 0.25f, 3.75f, LaneGraphBuilder::ROAD_SPEED);
    *result = builder.Finish();
    return GeneratedContent();
  };
}

void WorldLaneGraph::OnGenerated() {
  if (result_) graph_ = *result_;
  auto* lanes = GetComponent<engine::TrafficLanes>();
  // A TrafficLanes already on the object is reused, so generating again replaces its graph instead
  // of adding a second component.
  if (!lanes) lanes = gameObject()->AddComponent<engine::TrafficLanes>();
  lanes->SetGraph(graph_);
}

}  // namespace tarmac
