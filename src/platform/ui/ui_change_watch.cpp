/*
 * Draws the UI into a private batch, reduces the queued quads to one 64-bit hash and compares it
 * with the hash kept from the previous call. Each call to Changed stores the new hash, so a change
 * is reported once and not again until something else differs.
 */
#include "platform/ui/ui_change_watch.h"

#include <cstring>

#include "platform/ui/ui_system.h"

namespace engine {

namespace {

// FNV-1a over the bytes of each value (fields one by one: no padding is read).
class Fnv {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t UIChangeWatch::Digest(const std::vector<SpriteQuad>& quads) {
  Fnv h;
  h.Add(quads.size());
  for (const SpriteQuad& q : quads) {
    for (int i = 0; i < 4; ++i) {
      h.Add(q.corners[i]);
      h.Add(q.uvs[i]);
    }
    h.Add(q.color);
    h.Add(q.texture);
    h.Add(q.order);
    // Hashed even when there is no clip, so gaining or losing one alters the bytes that go in.
    h.Add(q.clip.has_value());
    if (q.clip) {
      h.Add(q.clip->x);
      h.Add(q.clip->y);
      h.Add(q.clip->width);
      h.Add(q.clip->height);
    }
  }
  return h.value();
}

bool UIChangeWatch::Changed(UISystem& ui) {
  probe_.Begin(ui.screenSize());
  ui.Draw(probe_);
  const std::uint64_t digest = Digest(probe_.Quads());
  const bool changed = !known_ || digest != digest_;
  digest_ = digest;
  known_ = true;
  return changed;
}

}  // namespace engine
