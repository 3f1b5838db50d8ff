#pragma once
#include <cstdint>

#include "platform/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

// Result of a ray or sphere cast. Transient: valid until colliders change.
struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
  // The body the collider belongs to; null for static colliders.
  Rigidbody* rigidbody = nullptr;
  // Triangle of a static mesh collider that was hit; -1 for other shapes.
  int triangleIndex = -1;
};

// A cast, as a definition with defaults: fill what differs and pass it on.
struct RaycastQuery {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  float maxDistance = 1000.0f;
  // Only colliders whose layer bit is set are hit.
  std::uint32_t layerMask = ALL_LAYERS;
  // Trigger volumes are skipped unless asked for.
  bool hitTriggers = false;
  // A body whose colliders are skipped (a car casting its own wheel rays).
  const Rigidbody* ignoreBody = nullptr;
  // 0 for a ray; a sphere of this radius is swept otherwise.
  float radius = 0;
};

}  // namespace engine
