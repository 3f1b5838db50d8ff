/*
 * Builds and updates an ad strip along the bottom edge of the screen. Create makes an object that
 * outlives scene changes, stores the shared flag and builds the sprite, button and label. From
 * then on LateUpdate copies the flag to the strip's visibility and, while it shows, fits its
 * height and text to the current screen; SetAd may change the ad at any time in between.
 */
#include "platform/ads/ad_banner_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

namespace engine {

float AdBannerView::SmartBannerHeightPixels(Vec2 screenPixels) {
  // A height of 1080 gives density 3 and 360 points, so 32 * 3 = 96 pixels; 850 gives density 2
  // and 425 points, so 50 * 2 = 100.
  float density = std::max(1.0f, std::round(screenPixels.y / 360.0f));
  float points = screenPixels.y / density;
  float bannerPoints = points <= 400.0f ? 32.0f : points <= 720.0f ? 50.0f : 90.0f;
  return bannerPoints * density;
}

AdBannerView* AdBannerView::Create(Engine& engine, std::shared_ptr<std::atomic<bool>> shown) {
  GameObject* go = engine.CreateGameObject(OBJECT_NAME);
  engine.DontDestroyOnLoad(go);
  auto* view = go->AddComponent<AdBannerView>();
  view->shown_ = std::move(shown);
  view->Build();
  return view;
}

void AdBannerView::Build() {
  auto* root = gameObject()->AddComponent<UIRoot>();
  root->sortOrder = SORT_ORDER;
  GameObject* strip = engine().CreateGameObject(STRIP);
  strip->transform().SetParent(&gameObject()->transform(), false);
  auto* s = strip->AddComponent<UISprite>();
  s->spriteName = "white";
  s->color = {0.96f, 0.96f, 0.94f, 1};
  s->pivot = {0.5f, 0.0f};
  s->anchored = true;
  s->anchor = {0.5f, 0.0f};
  s->stretch = UIStretch::Horizontal;
  // Hidden until LateUpdate first reads the flag.
  s->visible = false;
  // The link is read at the tap, so the button follows a later SetAd without being set again.
  strip->AddComponent<UIButton>()->onClick.Set([this] {
    if (!ad_.link.empty()) engine().app().OpenURL(ad_.link);
  });
  strip_ = s;
  GameObject* text = engine().CreateGameObject("LbAdBanner");
  text->transform().SetParent(&strip->transform(), false);
  auto* l = text->AddComponent<UILabel>();
  l->color = {0.12f, 0.14f, 0.18f, 1};
  l->depth = 1;
  l->pivot = {0.5f, 0.5f};
  label_ = l;
}

void AdBannerView::SetAd(const HouseAd& ad) {
  ad_ = ad;
  if (UILabel* l = label_.Get())
    l->SetText("Ad  " + (ad.title.empty() ? std::string("A game for you") : ad.title) + "  -  Get it on the store");
}

float AdBannerView::HeightPixels() const { return SmartBannerHeightPixels(UISystem::Of(engine()).screenSize()); }

bool AdBannerView::stripVisible() const {
  UISprite* s = strip_.Get();
  return s && s->visible;
}

void AdBannerView::LateUpdate() {
  UISprite* s = strip_.Get();
  if (!s) return;
  // Without a flag the strip stays hidden.
  s->visible = shown_ && shown_->load(std::memory_order_acquire);
  if (!s->visible) return;
  // Converts pixels to interface units, with a floor that prevents division by zero: 96 pixels at
  // 2 per unit make a strip 48 units high.
  float ppu = std::max(1e-3f, gameObject()->GetComponent<UIRoot>()->pixelsPerUnit());
  s->height = HeightPixels() / ppu;
  if (UILabel* l = label_.Get()) {
    // The strip's pivot is on its bottom edge, so half the height centres the label: 24 for a
    // 48-unit strip, with a font size of about 20.
    l->transform().SetLocalPosition({0, s->height * 0.5f, 0});
    l->fontSize = std::max(10.0f, s->height * 0.42f);
  }
}

}  // namespace engine
