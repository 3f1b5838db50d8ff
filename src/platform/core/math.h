#pragma once
// Math types of the engine. World space is left-handed: +X right, +Y up, +Z forward.
// Euler angles are degrees, applied roll (Z), then pitch (X), then yaw (Y).
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each 0..1.
using Color = glm::vec4;

inline constexpr float DEG2RAD = 0.017453292519943295f;
inline constexpr float RAD2DEG = 57.29577951308232f;

inline Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis)); }

// Yaw * Pitch * Roll: roll is applied first.
inline Quat EulerToQuat(Vec3 eulerDeg) {
  return AngleAxis(eulerDeg.y, {0, 1, 0}) * AngleAxis(eulerDeg.x, {1, 0, 0}) * AngleAxis(eulerDeg.z, {0, 0, 1});
}

// Inverse of EulerToQuat, angles in [0, 360).
Vec3 QuatToEuler(const Quat& q);

// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

// Heading of a direction on the ground plane, degrees, 0 along +Z, 90 along +X.
inline float HeadingDeg(Vec3 dir) { return std::atan2(dir.x, dir.z) * RAD2DEG; }

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Difference b - a wrapped into (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace engine
