#include "vehicle/checkpoints.h"

#include <string>

#include "game_base/game_flow.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace tarmac {

engine::Ref<Arrow> Checkpoints::arrowStatic;
engine::Ref<Checkpoints> Checkpoints::current;

namespace {

// Whether `w`'s object and every object between it and `root` are set to be shown.
bool ShownUnder(const Waypoint& w, const engine::Transform& root) {
  for (const engine::Transform* t = &w.transform(); t && t != &root; t = t->parent())
    if (!t->gameObject()->activeSelf()) return false;
  return true;
}

}  // namespace

void Checkpoints::Awake() {
  arrowStatic = arrow;
  current = this;
  checkpoints.clear();
  // Hierarchy order, shown objects only: a waypoint hidden now is not part of the course.
  // Read from the objects' own flags: while the course wakes, the engine may not have
  // marked its children active yet.
  for (Waypoint* w : gameObject()->GetComponentsInChildren<Waypoint>(true))
    if (ShownUnder(*w, transform()) && w->enabled()) checkpoints.emplace_back(w);
  if (checkpoints.empty()) engine::Log::Error(std::string(ERROR_NO_WAYPOINTS) + gameObject()->name(), gameObject());
}

void Checkpoints::Start() {
  GameFlow* flow = GameFlow::Find();
  if (flow && flow->IsLoadingGameFromWorkshop())
    ActivateCheckpointByIndex(flow->LastCheckpointActive());
  else
    ActivateCheckpointByIndex(0);
  Arrow* a = arrow.Get();
  if (!a) return;
  if (engine::Camera* camera = engine::Camera::Main(engine())) a->AttachTo(camera->transform());
  if (currentCheckpointIndex < count() && checkpoints[currentCheckpointIndex])
    a->to = checkpoints[currentCheckpointIndex]->gameObject();
}

void Checkpoints::ActivateCheckpointByIndex(int index) {
  if (index >= 0 && index < count()) {
    for (int i = 0; i < count(); ++i)
      if (Waypoint* w = checkpoints[i].Get()) w->gameObject()->SetActive(i == index);
  } else {
    engine::Log::Error(ERROR_INDEX_PREFIX + std::to_string(index) + ERROR_INDEX_SUFFIX, gameObject());
    // The course's first direct child, whatever it holds, starts the course again.
    const auto& children = transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->gameObject()->SetActive(i == 0);
    index = 0;
  }
  currentCheckpointIndex = index;
  if (Arrow* a = arrow.Get()) {
    if (currentCheckpointIndex < count() && checkpoints[currentCheckpointIndex])
      a->to = checkpoints[currentCheckpointIndex]->gameObject();
  }
  if (GameFlow* flow = GameFlow::Find()) flow->SetLastCheckpointActive(currentCheckpointIndex);
}

void Checkpoints::ActivateNext() {
  const int reached = currentCheckpointIndex;
  // Handlers (the lap timer) see the waypoint reached while it is still the active one.
  if (OnWaypointReached.HasHandlers()) OnWaypointReached.Raise(reached);
  ActivateCheckpointByIndex(reached + 1);
}

void Checkpoints::ShowArrow() {
  if (Arrow* a = arrowStatic.Get()) a->gameObject()->SetActive(true);
}

void Checkpoints::HideArrow() {
  if (Arrow* a = arrowStatic.Get()) a->gameObject()->SetActive(false);
}

}  // namespace tarmac
