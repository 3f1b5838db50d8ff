#include "vehicle/crashable_watch.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "vehicle/crashable.h"
#include "vehicle/manager_car_loader.h"

namespace tarmac {

engine::Ref<CrashableWatch> CrashableWatch::current_;

void CrashableWatch::Watch(engine::Engine& engine, Crashable& prop) {
  CrashableWatch* watch = current_.Get();
  if (!watch) {
    engine::GameObject* go = engine.CreateGameObject(OBJECT_NAME);
    engine.DontDestroyOnLoad(go);
    watch = go->AddComponent<CrashableWatch>();
  }
  for (const auto& w : watch->watched_)
    if (w.Get() == &prop) return;
  watch->watched_.emplace_back(&prop);
}

void CrashableWatch::Awake() {
  current_ = this;
  // More than the queue's limit: props put back by distance stay listed until the next frame.
  watched_.reserve(2 * Crashable::ACTIVE_CRASHABLES_LIMIT);
}

void CrashableWatch::LateUpdate() {
  if (watched_.empty()) return;
  Manager_CarLoader* loader = Manager_CarLoader::instance();
  engine::GameObject* car = loader ? loader->playerCar() : nullptr;
  if (car) {
    const engine::Vec3 at = car->transform().position();
    // By index: a put-back prop's callbacks may crash another, which appends to the list.
    for (std::size_t i = 0; i < watched_.size(); ++i)
      if (Crashable* prop = watched_[i].Get()) prop->CheckResetDistance(at);
  }
  watched_.erase(std::remove_if(watched_.begin(), watched_.end(),
                                [](const engine::Ref<Crashable>& w) { return !w || !w->checkingResetDistance; }),
                 watched_.end());
}

}  // namespace tarmac
