#pragma once
// Hash of a car's trajectory: the exact bits of its pose and velocities after each step,
// so two runs with the same inputs can be compared for determinism.
#include <cstdint>

class btRigidBody;

namespace engine {

class TrajectoryHash {
 public:
  void Add(const btRigidBody& body);
  void AddFloat(float v);
  std::uint64_t Value() const { return hash_; }

 private:
  // 64-bit FNV-1a offset basis.
  std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace engine
