#pragma once
#include "platform/core/component.h"

namespace engine {
class AudioReverbFilter;
class Collider;
}  // namespace engine

namespace tarmac {

// A tunnel's trigger volume: entering it switches the game scene's tunnel reverb on,
// leaving it switches it off. It does not count what is inside: the first leave after
// any enter switches off. The volume sits on "PlayerTrigger", so only the player car
// reaches it.
class TunnelReverb : public engine::Component {
 public:
  static constexpr const char* ERROR_NO_FILTER = "Tunnel trigger without a reverb filter to switch: ";

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Switch(bool on);
  engine::AudioReverbFilter* Filter();

  bool reported_ = false;
};

}  // namespace tarmac
