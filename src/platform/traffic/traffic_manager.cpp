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
constexpr float CAR_WIDTH = 1.9f;          // m, near enough for every car on the road
constexpr float SIDE_MARGIN = 0.4f;        // m kept clear beside a car passing another
constexpr float PATH_SLACK = 0.5f;         // m
constexpr float STEER_GAIN = 2.0f;         // 1/s: how fast a car closes on the centre line
constexpr float MAX_CORRECTION = 3.0f;     // m/s
constexpr float YAW_GAIN = 6.0f;           // 1/s
constexpr float MAX_RISE = 0.5f;           // m/s upward beyond the lane's own climb
constexpr float WRECK_MAX_RISE = 1.5f;     // m/s upward after a knock: a car is no ball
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
  auto& network = TrafficNetwork::Of(engine());
  if (network.version() != networkVersion_) {
    networkVersion_ = network.version();
    junctions_.Prune([&network](const LaneGraph* g) { return network.Contains(g); });
  }
  TakeSnapshots();
  for (auto& r : active_) Drive(*r.Get(), dt);
}

float TrafficManager::PathGap(const TrafficCar& car, Vec3 q, Vec3 heading, float otherLength) const {
  const LaneGraph& g = *car.graph;
  // The lanes the car will drive along: its own, the next, and the exit of a junction.
  int path[3] = {car.lane, car.nextLane, -1};
  if (car.nextLane >= 0 && g.lanes[car.nextLane].successors.size() == 1)
    path[2] = g.lanes[car.nextLane].successors[0];
  const float front = 0.5f * car.length;
  float travelled = -car.along;  // path distance from the car's centre to the lane's start
  for (int lane : path) {
    if (lane < 0) break;
    const auto& pts = g.lanes[lane].points;
    float along = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
      Vec2 a(pts[i - 1].x, pts[i - 1].z), b(pts[i].x, pts[i].z);
      Vec2 ab = b - a;
      float len = glm::length(ab);
      if (len < 1e-4f) continue;
      Vec2 dir = ab / len;
      float s = travelled + along;  // path distance at this segment's start
      along += len;
      if (s + len < 0) continue;  // behind the car
      if (s > LOOK_AHEAD + front) return -1;
      Vec2 rel(q.x - a.x, q.z - a.y);
      float t = glm::dot(rel, dir);
      // Only the stretch of this segment counts (a little slack at the joints), so
      // nothing off the path is seen on the line of a segment drawn on past its ends.
      if (t < -PATH_SLACK || t > len + PATH_SLACK) continue;
      float lateral = std::abs(rel.x * dir.y - rel.y * dir.x);
      // How far the other body reaches across and along this path, by how it is turned.
      float c = std::abs(heading.x * dir.x + heading.z * dir.y);
      float sn = std::sqrt(std::max(0.0f, 1.0f - c * c));
      float across = 0.5f * (CAR_WIDTH * c + otherLength * sn);
      float lengthwise = 0.5f * (otherLength * c + CAR_WIDTH * sn);
      if (lateral > 0.5f * CAR_WIDTH + across + SIDE_MARGIN) continue;
      float ahead = s + t;
      if (ahead <= 0) continue;  // beside or behind the car's centre
      return std::max(0.0f, ahead - front - lengthwise);
    }
    travelled += along;
  }
  return -1;
}

void TrafficManager::TakeSnapshots() {
  // Where everything is at the start of the step, read once rather than once a pair.
  snapshots_.clear();
  auto add = [&](const GameObject& o, const TrafficCar* car, float length, Vec3 velocity) {
    Vec3 heading = Flat(o.transform().rotation() * Vec3(0, 0, 1));
    float len = glm::length(heading);
    snapshots_.push_back({car, o.transform().position(), len > 1e-3f ? heading / len : Vec3(0, 0, 1), length,
                          velocity});
  };
  for (auto& r : active_) {
    const TrafficCar* o = r.Get();
    Vec3 v(0);
    if (!o->crashed && o->graph && o->lane >= 0) v = o->graph->DirectionAt(o->lane, o->along) * o->speed;
    add(*o->gameObject(), o, o->length, v);
  }
  if (GameObject* ob = obstacleRef_.Get()) {
    Vec3 v(0);
    if (auto* rb = ob->GetComponent<Rigidbody>()) v = rb->velocity();
    add(*ob, nullptr, obstacleLength_, v);
  }
}

void TrafficManager::FindLeader(const TrafficCar& car, float& gap, float& leaderSpeed) const {
  gap = -1;
  leaderSpeed = 0;
  Vec3 p = car.transform().position();
  Vec3 h = Flat(car.graph->DirectionAt(car.lane, car.along));
  if (glm::length(h) < 1e-3f) return;
  h = glm::normalize(h);
  // Whatever stands in the way of the lanes ahead: traffic, wrecks or the player's car.
  for (const Snapshot& o : snapshots_) {
    if (o.car == &car) continue;
    if (glm::length(Flat(o.position - p)) > LOOK_AHEAD + 10.0f) continue;
    float g = PathGap(car, o.position, o.heading, o.length);
    if (g < 0 || g > LOOK_AHEAD) continue;
    if (gap < 0 || g < gap) {
      gap = g;
      leaderSpeed = std::max(glm::dot(Flat(o.velocity), h), 0.0f);
    }
  }
}

bool TrafficManager::FrontOfLane(const TrafficCar& car) const {
  for (auto& r : active_) {
    const TrafficCar* o = r.Get();
    if (o && o != &car && !o->crashed && o->graph == car.graph && o->lane == car.lane && o->along > car.along)
      return false;
  }
  return true;
}

bool TrafficManager::ExitHasRoom(const TrafficCar& car, int connector) const {
  const LaneGraph& g = *car.graph;
  const float room = car.length + car.model.minimumGap + 1.0f;
  for (auto& r : active_) {
    const TrafficCar* o = r.Get();
    if (!o || o == &car || o->crashed || o->graph != car.graph) continue;
    for (int exit : g.lanes[connector].successors)
      if (o->lane == exit && o->along - 0.5f * o->length < room) return false;
  }
  return true;
}

bool TrafficManager::TryReserve(TrafficCar& car, int connector) {
  if (car.requestedLane != connector) {
    car.requestedLane = connector;
    car.requestTicket = ++nextTicket_;
  }
  if (!FrontOfLane(car) || !ExitHasRoom(car, connector)) return false;
  for (auto& r : active_) {
    TrafficCar* o = r.Get();
    if (!o || o == &car || o->crashed || o->graph != car.graph) continue;
    if (o->reservedLane >= 0 && junctions_.Conflict(car.graph, connector, o->reservedLane)) return false;
    // First come, first served: a car queued earlier for a crossing path goes first.
    if (o->requestedLane >= 0 && o->requestTicket < car.requestTicket &&
        junctions_.Conflict(car.graph, connector, o->requestedLane))
      return false;
  }
  car.reservedLane = connector;
  car.onReserved = car.lane == connector;
  car.requestedLane = -1;
  return true;
}

void TrafficManager::UpdateReservation(TrafficCar& car) {
  if (car.reservedLane < 0) return;
  if (car.lane == car.reservedLane) {
    car.onReserved = true;
    return;
  }
  // Out once its tail is a metre past the junction's mouth.
  bool done = car.onReserved ? car.along > 0.5f * car.length + 1.0f : car.nextLane != car.reservedLane;
  if (done) {
    car.reservedLane = -1;
    car.onReserved = false;
  }
}

void TrafficManager::ApproachJunction(TrafficCar& car, float toEnd, float& gap, float& leaderSpeed) {
  const LaneGraph& g = *car.graph;
  if (g.lanes[car.lane].junction || car.nextLane < 0 || !g.lanes[car.nextLane].junction) return;
  if (car.reservedLane == car.nextLane) return;
  const float braking = car.speed * car.speed / (2.0f * car.model.comfortBraking);
  if (toEnd > braking + REQUEST_MARGIN + 0.5f * car.length) {
    car.requestedLane = -1;  // held up short of the junction: it keeps no place in the queue
    return;
  }
  if (TryReserve(car, car.nextLane)) return;
  float stopGap = std::max(0.0f, toEnd - 0.5f * car.length - 1.0f);
  if (gap < 0 || stopGap < gap) {
    gap = stopGap;
    leaderSpeed = 0;
  }
  car.waitingAtJunction = true;
}

void TrafficManager::Drive(TrafficCar& car, float dt) {
  if (car.crashed) {
    car.reservedLane = car.requestedLane = -1;
    car.crashedTime += dt;
    Wreck(car, dt);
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
  UpdateReservation(car);
  const Lane& lane = g.lanes[car.lane];
  float desired = lane.speedLimit * car.speedFactor;
  if (lane.junction) desired = std::min(desired, JUNCTION_SPEED);
  float toEnd = g.Length(car.lane) - car.along;
  float gap, leaderSpeed;
  FindLeader(car, gap, leaderSpeed);
  car.waitingAtJunction = false;
  if (!lane.junction && car.nextLane >= 0 && g.lanes[car.nextLane].junction) {
    // Slow for the junction ahead, and wait at its mouth until it is free.
    desired = std::min(desired, std::sqrt(JUNCTION_SPEED * JUNCTION_SPEED + 2.0f * car.model.comfortBraking * toEnd));
    ApproachJunction(car, toEnd, gap, leaderSpeed);
  }
  float a = car.model.Acceleration(car.speed, desired, gap, leaderSpeed);
  car.speed = std::max(0.0f, car.speed + a * dt);
  car.along += car.speed * dt;
  AdvanceLane(car);
  if (!car.crashed) Steer(car, dt);
}

void TrafficManager::Wreck(TrafficCar& car, float dt) {
  // No driver any more: the wheels drag the car to a stop instead of letting it glide.
  Rigidbody* b = car.body();
  if (!b) return;
  if (b->isKinematic()) {
    b->SetKinematic(false);  // physics has it now, whatever stopped it
    return;
  }
  Vec3 v = b->velocity();
  Vec3 flat = Flat(v);
  float s = glm::length(flat);
  if (s > 1e-3f) {
    float slower = std::max(0.0f, s - WRECK_BRAKING * dt);
    flat *= slower / s;
  }
  b->SetVelocity({flat.x, std::min(v.y, WRECK_MAX_RISE), flat.z});
  Vec3 w = b->angularVelocity();
  float keep = std::max(0.0f, 1.0f - 3.0f * dt);
  b->SetAngularVelocity(w * keep);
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
    if (g.lanes[car.lane].junction && car.reservedLane != car.lane) {
      // Too close to stop when it was told to wait: it is in the junction now, and the
      // others must know that.
      car.reservedLane = car.lane;
      car.requestedLane = -1;
    }
    if (car.reservedLane == car.lane) car.onReserved = true;
    const auto& succ = g.lanes[car.lane].successors;
    car.nextLane = succ.empty() ? -1 : succ[std::uniform_int_distribution<size_t>(0, succ.size() - 1)(rng_)];
  }
}

bool TrafficManager::WantsContacts(const TrafficCar& car) const {
  GameObject* ob = obstacleRef_.Get();
  if (!ob) return false;
  const float d = glm::length(Flat(car.transform().position() - ob->transform().position()));
  return d < (car.body()->isKinematic() ? contactRadius : contactRadius + CONTACT_SLACK);
}

void TrafficManager::Steer(TrafficCar& car, float dt) {
  const LaneGraph& g = *car.graph;
  Rigidbody* b = car.body();
  const bool contacts = WantsContacts(car);
  if (!contacts) {
    // Out of the player's reach the car rides its lane exactly as a kinematic body:
    // nothing to touch there, and no contacts with the road to work out every step.
    if (!b->isKinematic()) b->SetKinematic(true);
    Vec3 dir = g.DirectionAt(car.lane, car.along + 2.0f);
    b->MovePosition(g.PointAt(car.lane, car.along));
    b->MoveRotation(LookRotation(dir));
    return;
  }
  if (b->isKinematic()) {
    b->SetKinematic(false);
    b->SetVelocity(Flat(g.DirectionAt(car.lane, car.along)) * car.speed);
  }
  (void)dt;
  Vec3 pos = b->position();
  Vec3 target = g.PointAt(car.lane, car.along);
  Vec3 dir = Flat(g.DirectionAt(car.lane, car.along + 2.0f));
  if (glm::length(dir) > 1e-3f) dir = glm::normalize(dir);
  Vec3 correction = Flat(target - pos) * STEER_GAIN;
  if (float m = glm::length(correction); m > MAX_CORRECTION) correction *= MAX_CORRECTION / m;
  Vec3 v = dir * car.speed + correction;
  // Gravity and the road keep the height. A shove from below (a seam between two road
  // triangles under a wheel, another car) never lifts it faster than its lane climbs.
  float climb = g.DirectionAt(car.lane, car.along).y * car.speed;
  v.y = std::min(b->velocity().y, std::max(0.0f, climb) + MAX_RISE);
  b->SetVelocity(v);
  Vec3 fwd = Flat(b->rotation() * Vec3(0, 0, 1));
  float yawError = DeltaAngle(HeadingDeg(fwd), HeadingDeg(dir)) * DEG2RAD;
  Vec3 w = b->angularVelocity();
  b->SetAngularVelocity({w.x * 0.8f, yawError * YAW_GAIN, w.z * 0.8f});
}

}  // namespace engine
