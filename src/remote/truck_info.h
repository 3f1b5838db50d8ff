#pragma once
#include "platform/core/component.h"
#include "platform/storage/scrambled_string.h"

namespace tarmac {

// Carries the pass phrase of the hidden identity, scrambled for the whole run (it is
// unmasked only into a short-lived copy while decrypting). Taken from the title profile
// when it wakes; the salt of the cipher is set from the profile at the same time.
class TruckInfo : public engine::Component {
 public:
  engine::ScrambledString truckName;

  void Awake() override;
};

}  // namespace tarmac
