/*
 * Keeps a moving ring of traffic filled around a centre object. Initialize runs the first Check
 * and lets Update repeat it on a countdown; before that Update does nothing. Check first hands
 * distant cars and old wrecks back to the manager, then draws random lane places, rejects crowded
 * ones and sets cars down on the rest. The count of active cars is kept by the manager, so it is
 * read anew on each round.
 */
#include "platform/traffic/traffic_spawner.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/traffic/traffic_network.h"
#include "platform/traffic/traffic_paint.h"

namespace engine {

namespace {
float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
constexpr float FIRST_FILL_MIN_RADIUS = 25.0f;  // behind a loading screen nothing pops into view
constexpr float CRASHED_CLEAR_AFTER = 10.0f;    // s
constexpr float CRASHED_CLEAR_DISTANCE = 40.0f; // m
}  // namespace

void TrafficSpawner::Initialize() {
  initialized_ = true;
  untilCheck_ = 0;
  Check();
}

Vec3 TrafficSpawner::Center() const {
  Transform* p = transform().parent();
  return p ? p->position() : transform().position();
}

void TrafficSpawner::Update() {
  if (!initialized_) return;
  untilCheck_ -= engine().time().deltaTime();
  if (untilCheck_ > 0) return;
  untilCheck_ = checkInterval;
  Check();
}

void TrafficSpawner::OnDestroy() {
  if (TrafficManager* m = manager_.Get()) m->SetObstacle(nullptr, 0);
}

// Reads manager_ unchecked, so it may run only after Check has found a manager.
bool TrafficSpawner::PlaceIsClear(Vec3 p) const {
  if (FlatDistance(p, Center()) < CLEARANCE) return false;
  for (auto& r : manager_->activeCars())
    if (const TrafficCar* c = r.Get(); c && FlatDistance(c->transform().position(), p) < CLEARANCE) return false;
  return true;
}

bool TrafficSpawner::TooCloseToJunction(const LaneGraph& g, int lane, float along) {
  // A car set down at its speed just short of a junction could not stop there if the
  // junction were taken.
  float toEnd = g.Length(lane) - along;
  // With 30 m of clearance, a place 20 m before the lane's end is refused if a direct successor is
  // a junction; at 35 m the successors are not looked at.
  if (toEnd >= JUNCTION_CLEARANCE) return false;
  for (int next : g.lanes[lane].successors)
    if (g.lanes[next].junction) return true;
  return false;
}

void TrafficSpawner::Paint(TrafficCar& car) {
  TrafficColorSource* source = nullptr;
  for (auto& c : gameObject()->components())
    if ((source = dynamic_cast<TrafficColorSource*>(c.get()))) break;
  if (!source) return;
  Color color = source->GetColorGroup(*car.gameObject());
  for (auto& c : car.gameObject()->components())
    if (auto* target = dynamic_cast<TrafficPaintTarget*>(c.get())) {
      target->IniPaintMaterials(color);
      return;
    }
}

void TrafficSpawner::Check() {
  if (!manager_) manager_ = engine().FindObjectOfType<TrafficManager>();
  TrafficManager* m = manager_.Get();
  if (!m) return;  // no traffic in this game
  Transform* parent = transform().parent();
  m->SetObstacle(parent ? parent->gameObject() : nullptr, 4.5f);
  Vec3 center = Center();

  // Gathered first, so that ReturnCar is not called while the active list is being walked.
  std::vector<TrafficCar*> leaving;
  for (auto& r : m->activeCars()) {
    TrafficCar* c = r.Get();
    if (!c) continue;
    float d = FlatDistance(c->transform().position(), center);
    bool wreck = c->crashed && c->crashedTime > CRASHED_CLEAR_AFTER && d > CRASHED_CLEAR_DISTANCE;
    if (d > despawnRadius || wreck) leaving.push_back(c);
  }
  for (TrafficCar* c : leaving) m->ReturnCar(c);

  auto& network = TrafficNetwork::Of(engine());
  // Counted after the returns, so a ring that has emptied completely is refilled like the first
  // time: up to targetCars at once, from 25 m outward.
  bool firstFill = m->activeCount() == 0;
  float minR = firstFill ? FIRST_FILL_MIN_RADIUS : spawnMinRadius;
  int budget = firstFill ? targetCars : maxSpawnsPerCheck;
  int wanted = std::min(targetCars, m->maxCars);
  // Bounds the work when no place fits: a budget of 6 allows 24 tries.
  const int maxTries = budget * 4;
  for (int tries = 0; m->activeCount() < wanted && budget > 0 && tries < maxTries; ++tries) {
    auto place = network.RandomPositionInRing(center, minR, spawnMaxRadius, m->rng(), 64);
    if (!place) continue;
    Vec3 p = place->graph->PointAt(place->lane, place->along);
    if (!PlaceIsClear(p) || TooCloseToJunction(*place->graph, place->lane, place->along)) continue;
    bool isNew = false;
    TrafficCar* car = m->TakeCar(isNew);
    if (!car) break;
    car->PlaceOnLane(place->graph, place->lane, place->along);
    car->speed = car->model.maxAcceleration > 0 ? 0.5f * place->graph->lanes[place->lane].speedLimit : 0;
    // Only a new car is painted; for a reused one no colour is asked again.
    if (isNew) Paint(*car);
    --budget;
  }
}

}  // namespace engine
