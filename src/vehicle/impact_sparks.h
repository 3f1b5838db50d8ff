#pragma once
#include "platform/core/component.h"
#include "vehicle/particle_cloud.h"

namespace tarmac {

// Sparks where the car hits something hard: a hit of at least `minImpactMps` (the change
// of the body's speed, as the impact sound measures it) throws from `fewest` sparks up to
// half the pool at `fullImpactMps`, off the contact point and back along its normal. The
// sparks are a pool of MAX_SPARKS (ParticleCloud): a pile-up reuses the oldest.
class ImpactSparks : public engine::Component {
 public:
  static constexpr int MAX_SPARKS = 64;
  float minImpactMps = 5.0f;
  float fullImpactMps = 14.0f;
  int fewest = 8;
  // Real seconds after one shower in which further contacts of the same crash throw none.
  float minGapS = 0.15f;

  // Sparks a hit of this strength throws (0 below the threshold).
  int SparksFor(float strengthMps) const;
  const ParticleCloud& cloud() const { return cloud_; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  ParticleCloud cloud_;
  double lastAt_ = -1e9;
};

}  // namespace tarmac
