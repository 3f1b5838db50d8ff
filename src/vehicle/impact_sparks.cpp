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
  look.startSizeM = 0.05f;
  look.endSizeM = 0.03f;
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
  if (!(strengthMps >= minImpactMps)) return 0;
  const float t = std::clamp((strengthMps - minImpactMps) / std::max(fullImpactMps - minImpactMps, 0.1f), 0.0f, 1.0f);
  const int most = std::max(fewest, MAX_SPARKS / 2);
  return fewest + static_cast<int>(static_cast<float>(most - fewest) * t + 0.5f);
}

void ImpactSparks::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.contacts.empty()) return;
  const auto* body = GetComponent<engine::Rigidbody>();
  const int count = SparksFor(CarImpactSound::StrengthMps(collision, body));
  const double now = engine().time().realtimeSinceStartup();
  if (count == 0 || now - lastAt_ < minGapS) return;
  lastAt_ = now;
  const engine::ContactPoint& contact = collision.contacts.front();
  // They fly off the car's side of the contact, carrying some of the car's motion.
  const engine::Vec3 carried = body ? body->velocity() * 0.4f : engine::Vec3(0);
  for (int i = 0; i < count; ++i) {
    const engine::Vec3 scatter(cloud_.Random(-1, 1), cloud_.Random(0.2f, 1.2f), cloud_.Random(-1, 1));
    const engine::Vec3 v = contact.normal * cloud_.Random(1.0f, 3.5f) + scatter * cloud_.Random(2.0f, 5.0f) + carried;
    cloud_.Emit(contact.point, v, cloud_.Random(0.25f, 0.6f));
  }
}

}  // namespace tarmac
