#pragma once
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace engine {
class Rigidbody;
}

namespace tarmac {

// The bang of the car hitting something, as loud as the hit was hard: the body's change
// of speed in the impact (what the damage dents by) sets the volume, from quiet at
// `minImpactMps` to full at `fullImpactMps`. Softer knocks (a kerb, a bin) make no sound
// of their own; a burst of contacts in one crash sounds once.
class CarImpactSound : public engine::Component {
 public:
  std::string clip = "synth:Crash";
  float minImpactMps = 2.0f;
  float fullImpactMps = 14.0f;
  float quietestVolume = 0.15f;
  // Real seconds after one bang in which further contacts stay silent.
  float minGapS = 0.25f;

  int played() const { return played_; }
  float lastVolume() const { return lastVolume_; }
  // How hard a contact hit the car: the change of its speed the contact's impulse makes (m/s).
  static float StrengthMps(const engine::Collision& collision, const engine::Rigidbody* body);
  // The volume a hit of this strength plays at (0: silent).
  float VolumeFor(float strengthMps) const;

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::AudioClipPtr clip_;
  double lastAt_ = -1e9;
  int played_ = 0;
  float lastVolume_ = 0;
};

}  // namespace tarmac
