#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

// An interface image laid under the AdMob banner: sized to the banner's height when it
// loads, hidden when it closes.
class StupidBannerAdmobPatch : public engine::Component {
 public:
  engine::Ref<engine::UISprite> spBannerPatch;

  void OnEnable() override;
  void OnDisable() override;
  void OnBannerLoaded(float heightPixels);
  void OnBannerClosed();
};

}  // namespace tarmac
