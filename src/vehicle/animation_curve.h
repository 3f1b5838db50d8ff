#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"

namespace tarmac {

// A value against a parameter, given by keys and joined by straight lines; outside the
// keys the end values are held. The car's field-of-view curve is one: degrees against
// speed over the speed that maps to 1 (60 at rest, 80 at that speed and above).
class AnimationCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
  };

  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<Key> keys);
  // The straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  // No keys: 0. One key: its value everywhere.
  float Evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }
  void AddKey(float time, float value);

 private:
  std::vector<Key> keys_;
};

}  // namespace tarmac

namespace engine {

// Scene files write a curve as its keys: [[time, value], ...].
template <>
struct FieldTraits<tarmac::AnimationCurve> {
  static bool Read(const nlohmann::json& j, tarmac::AnimationCurve& out, FieldContext& ctx, std::string& err);
};

}  // namespace engine
