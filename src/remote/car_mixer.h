#pragma once
#include "game_base/encryptation.h"
#include "platform/core/component.h"

namespace tarmac {

// Carries one piece of the hidden identity's ciphertext. `piece` (0, 1 or 2, set in the
// scene) says which of the title's pieces it takes when it wakes; the bytes themselves
// are per-title secrets and live in the title profile, not in the scene.
class CarMixer : public engine::Component {
 public:
  Bytes carName;
  int piece = -1;  // -1: keep what is set

  void Awake() override;
};

}  // namespace tarmac
