/*
 * Keeps two copies of the body mesh, the undamaged one and the dented one, and stores damage
 * purely as the difference between them. Collisions push dented vertices inwards through
 * ApplyImpact, and Update shrinks the differences while a repair runs. Both only mark the mesh as
 * changed; LateUpdate then tells listeners once, however many hits the frame brought.
 */
#include "platform/vehicle/vehicle_damage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registration.h"
#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void VehicleDamage::SetMeshVertices(std::vector<Vec3> vertices) {
  original_ = vertices;
  current_ = std::move(vertices);
  ++version_;
  changed_ = true;
}

float VehicleDamage::MaxDeformationM() const {
  float worst = 0;
  for (size_t i = 0; i < current_.size(); ++i) worst = std::max(worst, glm::length(current_[i] - original_[i]));
  return worst;
}

void VehicleDamage::ApplyImpact(Vec3 localPoint, Vec3 localDirection, float strengthMps) {
  // Comparisons written as !(x > y) further down also turn away NaN, which would otherwise spread
  // into the vertices.
  if (!std::isfinite(strengthMps) || strengthMps <= minImpactMps || current_.empty()) return;
  const float dirLength = glm::length(localDirection);
  if (!(dirLength > 1e-6f) || !std::isfinite(dirLength) || !(radiusM > 0)) return;
  const Vec3 push = localDirection / dirLength;
  // With the defaults a 12 m/s hit dents (12 - 2) * 0.012 = 0.12 m; a vertex half a radius away
  // gets k = 0.75 and so moves 0.0675 m.
  const float depth = std::min(maxDepthM, (strengthMps - minImpactMps) * depthPerMps);
  const float r2 = radiusM * radiusM;
  bool moved = false;
  for (size_t i = 0; i < current_.size(); ++i) {
    // Distance is taken from the undamaged position, so earlier dents do not change which vertices
    // a hit reaches.
    const Vec3 d = original_[i] - localPoint;
    const float dist2 = glm::dot(d, d);
    if (dist2 >= r2) continue;
    // Smooth bowl: full depth at the point of impact, none at the edge of the radius.
    const float k = 1.0f - dist2 / r2;
    Vec3 offset = current_[i] - original_[i] + push * (depth * k * k);
    // However often it is hit, a panel never caves in further than the deepest dent.
    const float len = glm::length(offset);
    if (len > maxDepthM) offset *= maxDepthM / len;
    current_[i] = original_[i] + offset;
    moved = true;
  }
  if (moved) {
    ++version_;
    changed_ = true;
  }
}

float VehicleDamage::BodyMass() const {
  const Rigidbody* rb = GetComponent<Rigidbody>();
  return rb ? rb->mass() : 1.0f;
}

// The strength of a hit is the velocity change the impact gave the car.
void VehicleDamage::OnCollisionEnter(const Collision& collision) {
  if (collision.contacts.empty()) return;
  const float mass = BodyMass();
  // Impulse over mass is a speed in m/s, the unit of minImpactMps. Each contact point then applies
  // the full strength, and overlapping dents add up to the depth limit.
  const float strength = glm::length(collision.impulse) / mass;
  for (const ContactPoint& c : collision.contacts) {
    const Vec3 local = transform().InverseTransformPoint(c.point);
    const Vec3 direction = transform().InverseTransformDirection(c.normal);
    ApplyImpact(local, direction, strength);
  }
}

void VehicleDamage::Update() {
  if (!repairing) return;
  const float step = repairMps * engine().time().deltaTime();
  bool dented = false;
  for (size_t i = 0; i < current_.size(); ++i) {
    const Vec3 offset = current_[i] - original_[i];
    const float len = glm::length(offset);
    if (len == 0.0f) continue;
    // Vertices go straight home at constant speed. The last step snaps to the exact original, so
    // len becomes 0 and the repair can end.
    current_[i] = len <= step ? original_[i] : current_[i] - offset * (step / len);
    dented |= len > step;
    changed_ = true;
  }
  if (changed_) ++version_;
  if (!dented) repairing = false;
}

void VehicleDamage::LateUpdate() {
  if (!changed_) return;
  // Cleared before raising, so a change made by a listener is announced at the next LateUpdate.
  changed_ = false;
  meshChanged.Raise(current_);
}

void VehicleDamage::Register(ComponentRegistry& registry) {
  registry.Register<VehicleDamage>("VehicleDamage")
      .Field("repairing", &VehicleDamage::repairing)
      .Field("minImpactMps", &VehicleDamage::minImpactMps, FieldRange{0, 1000})
      .Field("depthPerMps", &VehicleDamage::depthPerMps, FieldRange{0, 10})
      .Field("maxDepthM", &VehicleDamage::maxDepthM, FieldRange{0, 10})
      .Field("radiusM", &VehicleDamage::radiusM, FieldRange{0, 100})
      .Field("repairMps", &VehicleDamage::repairMps, FieldRange{0, 1000});
}

}  // namespace engine
