/*
 * Plays a one-off sound at the first contact point, louder for harder hits. OnCollisionEnter turns
 * the impulse into a speed change, maps that to a volume and drops hits that are too weak or too
 * soon after the last one played.
 */
#include "vehicle/car_impact_sound.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace tarmac {

void CarImpactSound::Awake() { clip_ = engine::AudioSystem::Of(engine()).GetClip(clip, engine().assetDir()); }

float CarImpactSound::StrengthMps(const engine::Collision& collision, const engine::Rigidbody* body) {
  const float mass = body && body->mass() > 0 ? body->mass() : 1.0f;
  // An impulse of 3000 on a mass of 1200 gives 2.5 m/s.
  return glm::length(collision.impulse) / mass;
}

float CarImpactSound::VolumeFor(float strengthMps) const {
  // Written negated so that a NaN strength is silent too.
  if (!(strengthMps >= minImpactMps)) return 0.0f;
  // The floor avoids dividing by zero when both limits are equal.
  const float span = std::max(fullImpactMps - minImpactMps, 0.1f);
  return std::clamp(quietestVolume + (1.0f - quietestVolume) * (strengthMps - minImpactMps) / span, 0.0f, 1.0f);
}

void CarImpactSound::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.contacts.empty() || !clip_) return;
  const float volume = VolumeFor(StrengthMps(collision, GetComponent<engine::Rigidbody>()));
  const double now = engine().time().realtimeSinceStartup();
  if (volume <= 0.0f || now - lastAt_ < minGapS) return;
  lastAt_ = now;
  lastVolume_ = volume;
  ++played_;
  engine::AudioSource::PlayClipAtPoint(engine(), clip_, collision.contacts.front().point, volume);
}

}  // namespace tarmac
