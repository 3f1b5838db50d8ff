#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/sprite_batch.h"

namespace engine {

class UISystem;

// Tells whether the UI would look different from the last time it was asked: it queues
// the UI's quads into a batch of its own (CPU only, never drawn) and compares a digest
// of them with the last one. Widgets keep their looks in plain fields (colour, size,
// text), so the quads are where every change of theirs meets.
class UIChangeWatch {
 public:
  // Call after the frame's layout. The first call, and the first after Forget, says changed.
  bool Changed(UISystem& ui);
  // The digest is out of date (frames went by unasked); the next call says changed.
  void Forget() { known_ = false; }

  static std::uint64_t Digest(const std::vector<SpriteQuad>& quads);

 private:
  SpriteBatch probe_;
  std::uint64_t digest_ = 0;
  bool known_ = false;
};

}  // namespace engine
