/*
 * Draws a full-screen ad from UI objects and reports what the player does with it through
 * callbacks. Show builds the object tree if none is pooled, fills in the fields, configures the
 * widgets and activates the root. Update then reveals an interstitial's close button or moves a
 * video's bar. Close decides whether the ad may end, while Finish ends it, hides the tree and
 * raises the closed callback.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"

namespace engine {

namespace {

GameObject* Child(Engine& e, GameObject* parent, const std::string& name, Vec2 at) {
  GameObject* go = e.CreateGameObject(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().SetLocalPosition({at.x, at.y, 0});
  return go;
}

UISprite* Sprite(GameObject* go, const std::string& sprite, Vec2 size, Color color, int depth,
                 UISpriteType type = UISpriteType::Sliced) {
  auto* s = go->AddComponent<UISprite>();
  s->spriteName = sprite;
  s->type = type;
  s->SetSize(size);
  s->color = color;
  s->depth = depth;
  return s;
}

UILabel* Label(GameObject* go, const std::string& text, float size, int depth, Vec2 box = {0, 0}) {
  auto* l = go->AddComponent<UILabel>();
  l->SetText(text);
  l->fontSize = size;
  l->depth = depth;
  // Only a label given a box gets a fixed size and shrinks its text to fit, which keeps a long
  // title within the card.
  if (box.x > 0) {
    l->SetSize(box);
    l->overflow = UILabelOverflow::ShrinkContent;
  }
  return l;
}

// Returns the static reference itself, so that Show's assignment to it stores the new overlay for
// later calls.
Ref<AdOverlay>& CurrentRef(Engine& engine) {
  // One overlay per engine: keyed by run, so a new engine starts without one.
  static Ref<AdOverlay> current;
  static std::uint64_t run = 0;
  if (run != engine.runId()) {
    current.Reset();
    run = engine.runId();
  }
  return current;
}

}  // namespace

AdOverlay* AdOverlay::Show(Engine& engine, Kind kind, const HouseAd& ad, double closeDelay, double videoSeconds,
                           Callbacks callbacks) {
  Ref<AdOverlay>& pooled = CurrentRef(engine);
  AdOverlay* overlay = pooled.Get();
  if (overlay && overlay->gameObject()->activeSelf()) {
    Log::Warning("AdOverlay: an ad is already on screen; the new one replaces it");
    // Finish is used because Close refuses while an interstitial's button is still hidden. The old
    // ad's closed callback runs here, before the new ad's fields are written, so its owner still
    // hears that it ended.
    overlay->Finish();
  }
  // Built once and kept hidden between ads: creating and destroying its objects in a
  // big world would cost a frame more than the 4 ms an ad may take.
  if (!overlay) {
    GameObject* go = engine.CreateGameObject(OBJECT_NAME);
    engine.DontDestroyOnLoad(go);
    overlay = go->AddComponent<AdOverlay>();
    overlay->Build();
    pooled = overlay;
  }
  overlay->kind_ = kind;
  overlay->ad_ = ad;
  overlay->closeDelay_ = std::max(0.0, closeDelay);
  overlay->videoSeconds_ = std::max(0.0, videoSeconds);
  overlay->shownAt_ = engine.time().unscaledTime();
  overlay->callbacks_ = std::move(callbacks);
  // The overlay is reused, so flags of the last ad must be cleared. With closed_ still true,
  // Update would return at once and Close would do nothing.
  overlay->completed_ = false;
  overlay->closed_ = false;
  overlay->Configure();
  overlay->gameObject()->SetActive(true);
  // Sets the bar and its text without waiting for a frame. A video of 0 seconds already has
  // progress 1, so its completed callback runs here, before Show returns.
  overlay->Update();
  return overlay;
}

AdOverlay* AdOverlay::Current(Engine& engine) {
  AdOverlay* overlay = CurrentRef(engine).Get();
  // A closed overlay stays in the pool, so the pointer alone doesn't mean that an ad is showing;
  // the active flag does.
  return overlay && overlay->gameObject()->activeSelf() ? overlay : nullptr;
}

// Creates what all ads have in common, with empty texts and picture; Configure fills in what
// differs. Depths rise from the shade at 0 to the close button's label at 6.
void AdOverlay::Build() {
  Engine& e = engine();
  GameObject* root = gameObject();
  auto* uiRoot = root->AddComponent<UIRoot>();
  uiRoot->sortOrder = SORT_ORDER;
  GameObject* panelObject = Child(e, root, "AdPanel", {0, 0});
  auto* panel = panelObject->AddComponent<UIPanel>();
  panel->stretch = UIStretch::Both;
  panel->depth = 100;

  GameObject* shade = Child(e, panelObject, "AdShade", {0, 0});
  UISprite* shadeSprite = Sprite(shade, "white", {1280, 720}, {0.03f, 0.04f, 0.06f, 0.9f}, 0, UISpriteType::Simple);
  shadeSprite->stretch = UIStretch::Both;
  shade->AddComponent<UICollider>();

  GameObject* tag = Child(e, panelObject, "LbAdTag", {0, 0});
  UILabel* tagLabel = Label(tag, "", 24, 2);
  tagLabel_ = tagLabel;
  tagLabel->color = {0.7f, 0.74f, 0.8f, 1};
  tagLabel->anchored = true;
  tagLabel->anchor = {0, 1};
  tagLabel->anchorOffset = {130, -34};

  // The card: the sibling title's picture and name; a tap opens its store page.
  GameObject* card = Child(e, panelObject, CARD_BUTTON, {0, 30});
  Sprite(card, "panel", {760, 470}, {0.14f, 0.19f, 0.26f, 1}, 1);
  // The handlers are set once and serve later ads too, because they read the link and the
  // callbacks at the time of the tap.
  card->AddComponent<UIButton>()->onClick.Set([this] { OpenStoreLink(); });
  picture_ = Sprite(Child(e, card, "SpAdPicture", {0, 60}), "", {700, 280}, {1, 1, 1, 1}, 2, UISpriteType::Simple);
  title_ = Label(Child(e, card, "LbAdTitle", {0, -130}), "", 48, 3, {700, 60});
  GameObject* install = Child(e, card, "LbAdInstall", {0, -192});
  Sprite(install, "button", {300, 60}, {0.18f, 0.62f, 0.36f, 1}, 3);
  Label(Child(e, install, "LbAdInstallText", {0, 0}), "Get it on the store", 26, 4, {280, 50});

  GameObject* close = Child(e, panelObject, CLOSE_BUTTON, {0, 0});
  UISprite* closeSprite = Sprite(close, "circle", {72, 72}, {0.9f, 0.9f, 0.92f, 1}, 5, UISpriteType::Simple);
  closeSprite->anchored = true;
  closeSprite->anchor = {1, 1};
  closeSprite->anchorOffset = {-60, -60};
  close->AddComponent<UIButton>()->onClick.Set([this] { Close(); });
  UILabel* x = Label(Child(e, close, "LbAdClose", {0, 0}), "X", 36, 6);
  x->color = {0.1f, 0.1f, 0.12f, 1};
  closeButton_ = close;

  {
    GameObject* back = Child(e, panelObject, "SpAdProgressBack", {0, 0});
    progressBack_ = back;
    UISprite* backSprite = Sprite(back, "bar", {900, 22}, {0.2f, 0.22f, 0.26f, 1}, 2);
    backSprite->anchored = true;
    backSprite->anchor = {0.5f, 0};
    backSprite->anchorOffset = {0, 60};
    UISprite* bar = Sprite(Child(e, back, PROGRESS_BAR, {0, 0}), "bar", {900, 22}, {0.95f, 0.61f, 0.19f, 1}, 3,
                           UISpriteType::Filled);
    bar->fillAmount = 0;
    progressBar_ = bar;
    progressLabel_ = Label(Child(e, back, "LbAdProgress", {0, 34}), "", 24, 3);
  }
}

// Runs for each ad shown and must set every widget that an earlier ad of the other kind may have
// changed, such as the progress group or a close button left visible.
void AdOverlay::Configure() {
  const bool video = kind_ == Kind::RewardedVideo;
  if (UILabel* l = tagLabel_.Get()) l->SetText(video ? "Rewarded video" : "Advertisement");
  if (UISprite* p = picture_.Get()) {
    p->SetSprite(ad_.sprite);
    p->visible = !ad_.sprite.empty();
  }
  if (UILabel* t = title_.Get()) t->SetText(ad_.title.empty() ? "A game for you" : ad_.title);
  // A video can be closed from the start. An interstitial's button starts hidden unless its delay
  // is 0, and Update brings it up later.
  if (GameObject* b = closeButton_.Get()) b->SetActive(video || closeDelay_ <= 0);
  if (GameObject* b = progressBack_.Get()) b->SetActive(video);
  if (UISprite* bar = progressBar_.Get()) bar->SetFillAmount(0);
}

bool AdOverlay::closeButtonShown() const {
  GameObject* b = closeButton_.Get();
  return b && b->activeSelf();
}

float AdOverlay::progress() const {
  if (kind_ != Kind::RewardedVideo) return 1.0f;
  // Tested before the division below, which a length of 0 would break.
  if (videoSeconds_ <= 0) return 1.0f;
  // A 15 s video shown at 100 s has played 6 / 15 = 0.4 at 106 s. The clamp holds the result at 1
  // once the video is over.
  double t = (engine().time().unscaledTime() - shownAt_) / videoSeconds_;
  return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

void AdOverlay::Update() {
  if (closed_) return;
  double shownFor = engine().time().unscaledTime() - shownAt_;
  if (kind_ == Kind::Interstitial) {
    // Testing the button first means it is switched on once per ad, not on every frame after the
    // delay.
    if (!closeButtonShown() && shownFor >= closeDelay_)
      if (GameObject* b = closeButton_.Get()) b->SetActive(true);
    return;
  }
  float p = progress();
  if (UISprite* bar = progressBar_.Get()) bar->SetFillAmount(p);
  if (UILabel* l = progressLabel_.Get()) {
    // Rounded up, so 2.1 s left reads "3 s" and the last part of a second reads "1 s". The max
    // covers a frame that lands past the end.
    int left = static_cast<int>(std::ceil(std::max(0.0, videoSeconds_ - shownFor)));
    l->SetText(p >= 1.0f ? "Reward earned: close the video" : "Reward in " + std::to_string(left) + " s");
  }
  if (p >= 1.0f && !completed_) {
    // Set before the callback, so that the reward is raised once per ad however many frames
    // follow.
    completed_ = true;
    if (callbacks_.completed) callbacks_.completed();
  }
}

void AdOverlay::OpenStoreLink() {
  // Without a link a tap opens nothing and isn't reported as a click. A tap that does open the
  // store leaves the ad on screen.
  if (ad_.link.empty()) return;
  engine().app().OpenURL(ad_.link);
  if (callbacks_.clicked) callbacks_.clicked();
}

// Code can call this as well as the button, so the interstitial's waiting time is enforced here
// and not just by hiding the button.
void AdOverlay::Close() {
  if (closed_) return;
  if (kind_ == Kind::Interstitial && !closeButtonShown()) return;  // not closable yet
  Finish();
}

// Ends the ad whatever its kind or age. closed_ is set first, so a nested call returns at once and
// the closed callback is raised once.
void AdOverlay::Finish() {
  if (closed_) return;
  closed_ = true;
  // The callbacks move to a local because closed may show the next ad on this same overlay, which
  // would overwrite callbacks_ while one of its functions is running. For the same reason the
  // object is hidden before the call, and no member is touched after it.
  Callbacks callbacks = std::move(callbacks_);
  callbacks_ = {};
  gameObject()->SetActive(false);
  if (callbacks.closed) callbacks.closed();
}

}  // namespace engine
