#include "ads/stupid_banner_admob_patch.h"

#include <algorithm>

#include "ads/admob_universal.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_root.h"

namespace tarmac {

void StupidBannerAdmobPatch::OnEnable() {
  Admob_Universal::BannerLoaded.Add([this](float h) { OnBannerLoaded(h); }, this);
  Admob_Universal::BannerClosed.Add([this] { OnBannerClosed(); }, this);
  // A banner that loaded before this scene: size the patch to it now.
  for (Admob_Universal* admob : engine().FindObjectsOfType<Admob_Universal>())
    if (engine::AdmobBanner* banner = admob->bannerView(); banner && banner->loaded()) OnBannerLoaded(banner->GetHeightInPixels());
}

void StupidBannerAdmobPatch::OnDisable() {
  Admob_Universal::BannerLoaded.RemoveOwner(this);
  Admob_Universal::BannerClosed.RemoveOwner(this);
}

void StupidBannerAdmobPatch::OnBannerLoaded(float heightPixels) {
  engine::UISprite* image = spBannerPatch.Get();
  if (!image) return;
  // The banner's pixels in this interface's units, so that the patch covers the same
  // strip of the screen (one unit is one pixel at the reference size).
  float ppu = 1.0f;
  for (engine::Transform* t = &image->transform(); t; t = t->parent())
    if (auto* root = t->gameObject()->GetComponent<engine::UIRoot>()) ppu = std::max(1e-3f, root->pixelsPerUnit());
  image->height = heightPixels / ppu;
  image->visible = true;
}

void StupidBannerAdmobPatch::OnBannerClosed() {
  if (engine::UISprite* image = spBannerPatch.Get()) image->visible = false;
}

}  // namespace tarmac
