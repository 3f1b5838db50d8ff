#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "vehicle/particle_cloud.h"

namespace engine {
class VehiclePhysics;
}

namespace tarmac {

// A little smoke off the tyres that slide (past a harder slip than the skid marks): on
// the player car next to its VehiclePhysics, a puff every `puffEveryS` per sliding wheel
// that grows, drifts up and fades. A pool of MAX_PUFFS (ParticleCloud): four wheels
// smoking at once reuse the oldest puffs.
class TyreSmoke : public engine::Component {
 public:
  static constexpr int MAX_PUFFS = 32;
  float minSlipRatio = 0.35f;
  float minSlipAngleDeg = 12.0f;
  float minSpeedMps = 3.0f;
  float puffEveryS = 0.09f;
  float puffLifeS = 0.9f;

  const ParticleCloud& cloud() const { return cloud_; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::VehiclePhysics> car_;
  ParticleCloud cloud_;
  std::array<float, 4> untilPuff_{};
};

}  // namespace tarmac
