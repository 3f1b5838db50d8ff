#pragma once
#include "platform/core/component.h"

namespace tarmac {

// The adapter of a third network the game does not use: every operation does nothing.
class Fyber_Zeph : public engine::Component {
 public:
  void Init() {}
  void InterstitialRequest() {}
  void ShowAdVideo() {}
  void ShowRewardVideo() {}
  bool IsVideoRewardAvailable() const { return false; }
  bool IsVideoAdAvailable() const { return false; }
};

}  // namespace tarmac
