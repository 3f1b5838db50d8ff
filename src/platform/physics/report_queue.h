#pragma once
#include <cstddef>
#include <vector>

#include "platform/physics/physics_report.h"

namespace engine {

// Reports gathered during a step wait here and are handed out after it, outside any
// Bullet callback. Handlers may create, disable or destroy objects: a report whose
// receiver or collider has gone is dropped, components removed meanwhile are skipped,
// and reports queued by a handler are handed out in the same pass, never nested.
class ReportQueue {
 public:
  void Push(PhysicsReport report) { queue_.push_back(std::move(report)); }
  void Deliver();
  bool delivering() const { return delivering_; }
  std::size_t size() const { return queue_.size(); }
  void Clear() { queue_.clear(); }

 private:
  static void DeliverOne(const PhysicsReport& r);

  std::vector<PhysicsReport> queue_;
  bool delivering_ = false;
};

}  // namespace engine
