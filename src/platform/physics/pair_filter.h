#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

class Layers;
struct BodyTag;

// Decides which broadphase pairs Bullet looks at: the layer collision matrix, no pairs
// within one body, and only pairs where something can move. Solid pairs need a
// dynamic body; trigger pairs need a rigid body (kinematic ones count) on either side,
// so static world geometry never pairs with static triggers or with itself.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const Layers& layers) : layers_(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  static bool ShouldPair(const BodyTag& a, const BodyTag& b, const Layers& layers);

 private:
  const Layers& layers_;
};

}  // namespace engine
