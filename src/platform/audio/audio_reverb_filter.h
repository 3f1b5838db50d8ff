#pragma once
#include "platform/core/component.h"

namespace engine {

// The tunnel reverb switch. While at least one enabled AudioReverbFilter exists (its
// object active), every AudioSource with useReverb set sounds as if in a road tunnel
// (the driving-tunnel preset); switching the last one off lets the tail die away.
// Tunnel triggers turn it on and off with SetEnabled. On a device without the effects
// extension, or without a device, the switch still reports its state but changes nothing.
class AudioReverbFilter : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool counted_ = false;
};

}  // namespace engine
