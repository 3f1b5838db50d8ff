/*
 * Throws sparks from the contact point when the car hits something hard. Start builds the particle
 * pool, OnCollisionEnter turns the strength of a hit into a count through SparksFor and emits that
 * many, and LateUpdate moves them on. lastAt_ keeps showers at least minGapS apart.
 */
#include "vehicle/impact_sparks.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "vehicle/car_impact_sound.h"

namespace tarmac {

void ImpactSparks::Start() {
  ParticleCloud::Look look;
  look.startColor = {1.0f, 0.96f, 0.62f, 1};
  look.endColor = {1.0f, 0.38f, 0.06f, 1};
  look.startSizeM = 0.09f;
  look.endSizeM = 0.05f;
  look.gravityMps2 = 9.81f;
  look.dragPerS = 0.8f;
  look.streakS = 0.04f;
  auto material = engine::Material::Create("Sparks", engine::MaterialShader::Unlit);
  material->doubleSided = true;
  cloud_.Create(engine(), "Sparks", MAX_SPARKS, look, std::move(material));
}

void ImpactSparks::OnDestroy() { cloud_.Destroy(); }

void ImpactSparks::LateUpdate() { cloud_.Step(engine().time().deltaTime()); }

int ImpactSparks::SparksFor(float strengthMps) const {
  // The negated >= also sends a NaN strength to 0.
  if (!(strengthMps >= minImpactMps)) return 0;
  const float t = std::clamp((strengthMps - minImpactMps) / std::max(fullImpactMps - minImpactMps, 0.1f), 0.0f, 1.0f);
  const int most = std::max(fewest, MAX_SPARKS / 2);
  // With the defaults a hit of 9.5 gives t = 4.5 / 9 = 0.5 and most = 32, so 8 + int(24 * 0.5 +
  // 0.5) = 20 sparks.
  return fewest + static_cast<int>(static_cast<float>(most - fewest) * t + 0.5f);
}

void ImpactSparks::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.contacts.empty()) return;
  const auto* body = GetComponent<engine::Rigidbody>();
  const int count = SparksFor(CarImpactSound::StrengthMps(collision, body));
  const double now = engine().time().realtimeSinceStartup();
  // A hit too weak for sparks leaves lastAt_ alone, so it does not hold back a harder one right
  // after it.
  if (count == 0 || now - lastAt_ < minGapS) return;
  lastAt_ = now;
  const engine::ContactPoint& contact = collision.contacts.front();
  // They spray up and out to both sides of the contact, so they show round the car
  // from the chase camera, with a little of the car's motion (more would bury them in
  // what it hit).
  const engine::Vec3 carried = body ? body->velocity() * 0.1f : engine::Vec3(0);
  engine::Vec3 side = glm::cross(contact.normal, engine::Vec3(0, 1, 0));
  // A normal pointing straight up or down makes the cross product zero, which cannot be
  // normalized; the world's x axis stands in.
  side = glm::length(side) > 1e-3f ? glm::normalize(side) : engine::Vec3(1, 0, 0);
  for (int i = 0; i < count; ++i) {
    const float out = cloud_.Random(-7.0f, 7.0f);
    const engine::Vec3 v = contact.normal * cloud_.Random(1.0f, 2.5f) + side * out +
                           engine::Vec3(0, cloud_.Random(4.0f, 8.0f), 0) + carried;
    cloud_.Emit(contact.point, v, cloud_.Random(0.35f, 0.8f));
  }
}

}  // namespace tarmac
