#pragma once
#include <atomic>
#include <memory>

#include "platform/ads/house_ad.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class UILabel;
class UISprite;

// A stand-in network's banner: a strip across the bottom of the screen, above the
// game's interface, as tall as a smart banner on this screen. The network's thread
// only flips the shown flag; the strip follows on the main thread every frame. A tap
// opens the advertised title's store page.
class AdBannerView : public Component {
 public:
  static constexpr const char* OBJECT_NAME = "AdBanner";
  static constexpr const char* STRIP = "SpAdBanner";
  static constexpr int SORT_ORDER = 900;

  // A smart banner's height in pixels for a screen of this size: 32, 50 or 90
  // density-independent points for a screen up to 400, up to 720 or over 720 points
  // tall, at one point per pixel for every 360 pixels of screen height (at least 1).
  static float SmartBannerHeightPixels(Vec2 screenPixels);

  // `shown` is the network's flag (set on any thread); the strip follows it.
  static AdBannerView* Create(Engine& engine, std::shared_ptr<std::atomic<bool>> shown);

  void SetAd(const HouseAd& ad);  // main thread
  const HouseAd& ad() const { return ad_; }
  // The strip's height in pixels on the current screen (main thread).
  float HeightPixels() const;
  bool stripVisible() const;

  void LateUpdate() override;

 private:
  void Build();

  HouseAd ad_;
  std::shared_ptr<std::atomic<bool>> shown_;
  Ref<UISprite> strip_;
  Ref<UILabel> label_;
};

}  // namespace engine
