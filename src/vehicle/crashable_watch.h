#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Engine;
}

namespace tarmac {

class Crashable;

// The crashed props' distance watch, for all of them at once: one late update a frame
// that looks only at the props being watched, so that props at rest cost nothing per
// frame. Lives on a kept object of its own, made the first time a prop crashes.
class CrashableWatch : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "CrashableWatch";

  // Starts watching `prop` (the watch is made when there is none).
  static void Watch(engine::Engine& engine, Crashable& prop);
  static CrashableWatch* Find() { return current_.Get(); }

  int watchedCount() const { return static_cast<int>(watched_.size()); }

  void Awake() override;
  void LateUpdate() override;

 private:
  static engine::Ref<CrashableWatch> current_;
  std::vector<engine::Ref<Crashable>> watched_;
};

}  // namespace tarmac
