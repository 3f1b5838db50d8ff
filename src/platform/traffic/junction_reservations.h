#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/traffic/lane_graph.h"

namespace engine {

// Which junction connectors cross or merge with which. Two cars may only be inside a
// junction at the same time on connectors that keep clear of each other; a car takes a
// reservation on its connector before it drives into the junction and holds it until its
// tail has left. The tables are worked out once per road network, on first use.
class JunctionReservations {
 public:
  // Connectors whose centre lines come closer than this cross or merge: two cars of
  // about 1.8 m width on them would touch, corners included.
  static constexpr float CONFLICT_DISTANCE = 3.5f;

  // For every lane of `g`, the sorted indices of the junction connectors that conflict
  // with it (empty for lanes that are not connectors). Connectors that start from the
  // same mouth never conflict: the cars on them queue one behind the other as on any
  // lane, and car-following keeps them apart until their paths part.
  static std::vector<std::vector<int>> BuildConflicts(const LaneGraph& g);

  // True when connectors `a` and `b` of `g` must not be used at the same time.
  bool Conflict(const std::shared_ptr<const LaneGraph>& g, int a, int b);

  // Forgets the tables of networks no longer in use (kept: those `keep` returns true for).
  void Prune(const std::function<bool(const LaneGraph*)>& keep);
  size_t tableCount() const { return tables_.size(); }

 private:
  struct Table {
    std::shared_ptr<const LaneGraph> graph;  // held so the pointer key stays unique
    std::vector<std::vector<int>> conflicts;
  };
  const Table& TableFor(const std::shared_ptr<const LaneGraph>& g);

  std::map<const LaneGraph*, Table> tables_;
  const LaneGraph* lastGraph_ = nullptr;
  const Table* lastTable_ = nullptr;
};

}  // namespace engine
