/*
 * Keeps keys in time order and blends between the two around a given time. The constructor sorts,
 * AddKey inserts in place, and Evaluate's binary search relies on that order. The scene reader
 * goes through the same constructor.
 */
#include "vehicle/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tarmac {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0}, {t1, v1}});
}

void AnimationCurve::AddKey(float time, float value) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  keys_.insert(at, Key{time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // A speed that is not a number holds the first key rather than poisoning the camera.
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The early returns above guarantee a key on both sides, so neither `hi` nor `hi - 1` leaves the
  // list.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *hi;
  const Key& a = *(hi - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // Between (0, 60) and (1, 80), time 0.25 gives 60 + 20 * 0.25 = 65.
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace tarmac

namespace engine {

bool FieldTraits<tarmac::AnimationCurve>::Read(const nlohmann::json& j, tarmac::AnimationCurve& out, FieldContext&,
                                               std::string& err) {
  if (!j.is_array()) return err = "expected an array of [time, value] keys", false;
  std::vector<tarmac::AnimationCurve::Key> keys;
  for (const auto& k : j) {
    float pair[2];
    if (!ReadFloats(k, pair, 2, err)) return err = "curve key: " + err, false;
    keys.push_back({pair[0], pair[1]});
  }
  // Assigned only once all keys have been read, so a bad key leaves `out` as it was.
  out = tarmac::AnimationCurve(std::move(keys));
  return true;
}

}  // namespace engine
