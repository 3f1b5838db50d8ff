/*
 * Keeps the lane graphs that traffic can drive on, one entry per owner, and draws random places
 * from them. A TrafficLanes component enters its graph when enabled and withdraws it when
 * disabled, using its own address as the key. Each change raises version_, which lets holders of a
 * LanePosition notice that their graph may have gone.
 */
#include "platform/traffic/traffic_network.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/traffic/traffic_lanes.h"

namespace engine {

TrafficNetwork& TrafficNetwork::Of(Engine& engine) {
  if (auto* n = engine.GetSystem<TrafficNetwork>()) return *n;
  return *engine.AddSystem(std::make_unique<TrafficNetwork>());
}

// Replaces the owner's earlier graph. A null graph or one without lanes is only a removal, which
// keeps the lane pick in RandomPositionInRing from getting an empty range.
void TrafficNetwork::Add(const void* owner, std::shared_ptr<const LaneGraph> graph) {
  Remove(owner);
  if (!graph || graph->lanes.empty()) return;
  entries_.push_back({owner, std::move(graph)});
  ++version_;
}

void TrafficNetwork::Remove(const void* owner) {
  auto n = entries_.size();
  std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
  if (entries_.size() != n) ++version_;
}

bool TrafficNetwork::Contains(const LaneGraph* g) const {
  for (auto& e : entries_)
    if (e.graph.get() == g) return true;
  return false;
}

std::optional<LanePosition> TrafficNetwork::RandomPositionInRing(Vec3 center, float minRadius, float maxRadius,
                                                                std::mt19937& rng, int attempts) const {
  if (entries_.empty()) return std::nullopt;
  std::uniform_int_distribution<size_t> pickGraph(0, entries_.size() - 1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < attempts; ++i) {
    const auto& g = entries_[pickGraph(rng)].graph;
    std::uniform_int_distribution<int> pickLane(0, static_cast<int>(g->lanes.size()) - 1);
    int lane = pickLane(rng);
    if (g->lanes[lane].junction || g->lanes[lane].successors.empty()) continue;
    float len = g->Length(lane);
    if (len < 8.0f) continue;
    // Keeps 2 m free at both ends: a 10 m lane gives 2 to 8 m along.
    float along = 2.0f + unit(rng) * (len - 4.0f);
    Vec3 p = g->PointAt(lane, along);
    float d = glm::length(Vec2(p.x - center.x, p.z - center.z));
    if (d < minRadius || d > maxRadius) continue;
    return LanePosition{g, lane, along};
  }
  return std::nullopt;
}

void TrafficLanes::SetGraph(std::shared_ptr<const LaneGraph> graph) {
  graph_ = std::move(graph);
  if (registered_) TrafficNetwork::Of(engine()).Add(this, graph_);
}

void TrafficLanes::OnEnable() {
  registered_ = true;
  TrafficNetwork::Of(engine()).Add(this, graph_);
}

void TrafficLanes::OnDisable() {
  registered_ = false;
  // Looks the system up without creating it, since a new one would hold nothing to withdraw.
  if (auto* n = engine().GetSystem<TrafficNetwork>()) n->Remove(this);
}

}  // namespace engine
