#include "platform/vehicle/flat_ground_ray_caster.h"

#include <cmath>

namespace engine {

FlatGroundRayCaster::FlatGroundRayCaster(float y, float grip) : point_(0, y, 0), normal_(0, 1, 0), grip_(grip) {}

FlatGroundRayCaster::FlatGroundRayCaster(const btVector3& point, const btVector3& normal, float grip)
    : point_(point), normal_(normal.normalized()), grip_(grip) {}

FlatGroundRayCaster FlatGroundRayCaster::Slope(float grade, float grip) {
  // Rising by `grade` per metre along +Z: the normal leans back toward -Z.
  return FlatGroundRayCaster(btVector3(0, 0, 0), btVector3(0, 1, -grade), grip);
}

bool FlatGroundRayCaster::Cast(const btVector3& from, const btVector3& to, WheelRayHit& hit) {
  const float dFrom = normal_.dot(from - point_);
  const float dTo = normal_.dot(to - point_);
  // Only a ray going down through the surface hits it; one starting below it sees nothing.
  if (dFrom < 0.0f || dTo > 0.0f || dFrom == dTo) return false;
  const float t = dFrom / (dFrom - dTo);
  hit.point = from + (to - from) * t;
  hit.normal = normal_;
  hit.grip = grip_;
  hit.object = nullptr;
  return true;
}

}  // namespace engine
