#include "platform/traffic/traffic_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_network.h"

namespace engine {

namespace {
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
constexpr float LATERAL_CLEARANCE = 2.2f;
constexpr float STEER_GAIN = 2.0f;         // 1/s: how fast a car closes on the centre line
constexpr float MAX_CORRECTION = 3.0f;     // m/s
constexpr float YAW_GAIN = 6.0f;           // 1/s
}  // namespace

void TrafficManager::Awake() { rng_.seed(static_cast<unsigned>(seed)); }

TrafficCar* TrafficManager::TakeCar(bool& isNew) {
  isNew = false;
  while (!pool_.empty()) {
    TrafficCar* car = pool_.back().Get();
    pool_.pop_back();
    if (!car) continue;
    car->gameObject()->SetActive(true);
    active_.emplace_back(car);
    return car;
  }
  if (static_cast<int>(active_.size()) >= maxCars || carTemplates.empty()) return nullptr;
  for (size_t attempt = 0; attempt < carTemplates.size(); ++attempt) {
    const TemplateRef& t = carTemplates[nextTemplate_++ % carTemplates.size()];
    GameObject* go = engine().Instantiate(t, Vec3(0, -1000, 0), Quat(1, 0, 0, 0), &transform());
    if (!go) continue;
    TrafficCar* car = go->GetComponent<TrafficCar>();
    if (!car) {
      Log::Error("Traffic car template " + t.path + " has no TrafficCar", gameObject());
      engine().Destroy(go);
      continue;
    }
    isNew = true;
    active_.emplace_back(car);
    return car;
  }
  return nullptr;
}

void TrafficManager::ReturnCar(TrafficCar* car) {
  if (!car) return;
  std::erase_if(active_, [car](const Ref<TrafficCar>& r) { return r.Get() == car || !r; });
  car->gameObject()->SetActive(false);
  pool_.emplace_back(car);
}

void TrafficManager::OnDestroy() {
  active_.clear();
  pool_.clear();
}

void TrafficManager::FixedUpdate() {
  float dt = engine().time().fixedDeltaTime();
  std::erase_if(active_, [](const Ref<TrafficCar>& r) { return !r; });
  for (auto& r : active_) Drive(*r.Get(), dt);
}

void TrafficManager::FindLeader(const TrafficCar& car, float& gap, float& leaderSpeed) const {
  gap = -1;
  leaderSpeed = 0;
  Vec3 p = car.transform().position();
  Vec3 h = Flat(car.graph->DirectionAt(car.lane, car.along));
  if (glm::length(h) < 1e-3f) return;
  h = glm::normalize(h);
  auto consider = [&](Vec3 q, float otherLength, float otherSpeed) {
    Vec3 d = Flat(q - p);
    float ahead = glm::dot(d, h);
    if (ahead <= 0 || ahead > LOOK_AHEAD) return;
    if (glm::length(d - h * ahead) > LATERAL_CLEARANCE) return;
    float g = ahead - 0.5f * (car.length + otherLength);
    if (gap < 0 || g < gap) {
      gap = std::max(g, 0.0f);
      leaderSpeed = std::max(otherSpeed, 0.0f);
    }
  };
  for (auto& r : active_) {
    const TrafficCar* o = r.Get();
    if (!o || o == &car) continue;
    float along = o->crashed ? 0 : o->speed;
    if (!o->crashed && o->graph) along *= glm::dot(Flat(o->graph->DirectionAt(o->lane, o->along)), h);
    consider(o->transform().position(), o->length, along);
  }
  if (GameObject* ob = obstacleRef_.Get()) {
    float v = 0;
    if (auto* rb = ob->GetComponent<Rigidbody>()) v = glm::dot(Flat(rb->velocity()), h);
    consider(ob->transform().position(), obstacleLength_, v);
  }
}

bool TrafficManager::JunctionBusy(const TrafficCar& car, int nextLane) const {
  const LaneGraph& g = *car.graph;
  if (nextLane < 0 || !g.lanes[nextLane].junction) return false;
  Vec3 mid = g.PointAt(nextLane, 0.5f * g.Length(nextLane));
  for (auto& r : active_) {
    const TrafficCar* o = r.Get();
    if (!o || o == &car || o->crashed || !o->graph || o->lane < 0) continue;
    if (!o->graph->lanes[o->lane].junction) continue;
    if (glm::length(Flat(o->transform().position() - mid)) < 14.0f) return true;
  }
  return false;
}

void TrafficManager::AdvanceLane(TrafficCar& car) {
  const LaneGraph& g = *car.graph;
  for (int guard = 0; guard < 8; ++guard) {
    float len = g.Length(car.lane);
    if (car.along <= len) return;
    if (car.nextLane < 0) {
      car.along = len;  // a dead end: stop here, the spawner clears it away
      car.speed = 0;
      car.crashed = true;
      return;
    }
    car.along -= len;
    car.lane = car.nextLane;
    const auto& succ = g.lanes[car.lane].successors;
    car.nextLane = succ.empty() ? -1 : succ[std::uniform_int_distribution<size_t>(0, succ.size() - 1)(rng_)];
  }
}

void TrafficManager::Drive(TrafficCar& car, float dt) {
  if (car.crashed) {
    car.crashedTime += dt;
    return;
  }
  if (!car.graph || car.lane < 0 || !car.body() ||
      !TrafficNetwork::Of(engine()).Contains(car.graph.get())) {
    car.crashed = true;  // its road went away with its zone
    return;
  }
  const LaneGraph& g = *car.graph;
  if (car.nextLane < 0) {
    const auto& succ = g.lanes[car.lane].successors;
    if (!succ.empty()) car.nextLane = succ[std::uniform_int_distribution<size_t>(0, succ.size() - 1)(rng_)];
  }
  car.sincePlaced += dt;
  Vec3 onLane = g.PointAt(car.lane, car.along);
  if (car.sincePlaced > 0.2f && glm::length(Flat(car.body()->position() - onLane)) > TrafficCar::CRASH_OFFSET) {
    car.crashed = true;  // knocked off the road: physics has it now
    return;
  }
  const Lane& lane = g.lanes[car.lane];
  float desired = lane.speedLimit * car.speedFactor;
  if (lane.junction) desired = std::min(desired, JUNCTION_SPEED);
  float toEnd = g.Length(car.lane) - car.along;
  float gap, leaderSpeed;
  FindLeader(car, gap, leaderSpeed);
  car.waitingAtJunction = false;
  if (!lane.junction && car.nextLane >= 0 && g.lanes[car.nextLane].junction) {
    // Slow for the junction ahead, and wait at its mouth while another car is inside.
    desired = std::min(desired, std::sqrt(JUNCTION_SPEED * JUNCTION_SPEED + 2.0f * car.model.comfortBraking * toEnd));
    if (toEnd < 25.0f && JunctionBusy(car, car.nextLane)) {
      float stopGap = std::max(0.0f, toEnd - 0.5f * car.length);
      if (gap < 0 || stopGap < gap) {
        gap = stopGap;
        leaderSpeed = 0;
      }
      car.waitingAtJunction = true;
    }
  }
  float a = car.model.Acceleration(car.speed, desired, gap, leaderSpeed);
  car.speed = std::max(0.0f, car.speed + a * dt);
  car.along += car.speed * dt;
  AdvanceLane(car);
  if (!car.crashed) Steer(car, dt);
}

void TrafficManager::Steer(TrafficCar& car, float /*dt*/) {
  const LaneGraph& g = *car.graph;
  Rigidbody* b = car.body();
  Vec3 pos = b->position();
  Vec3 target = g.PointAt(car.lane, car.along);
  Vec3 dir = Flat(g.DirectionAt(car.lane, car.along + 2.0f));
  if (glm::length(dir) > 1e-3f) dir = glm::normalize(dir);
  Vec3 correction = Flat(target - pos) * STEER_GAIN;
  if (float m = glm::length(correction); m > MAX_CORRECTION) correction *= MAX_CORRECTION / m;
  Vec3 v = dir * car.speed + correction;
  v.y = b->velocity().y;  // gravity and the road keep the height
  b->SetVelocity(v);
  Vec3 fwd = Flat(b->rotation() * Vec3(0, 0, 1));
  float yawError = DeltaAngle(HeadingDeg(fwd), HeadingDeg(dir)) * DEG2RAD;
  Vec3 w = b->angularVelocity();
  b->SetAngularVelocity({w.x * 0.8f, yawError * YAW_GAIN, w.z * 0.8f});
}

}  // namespace engine
