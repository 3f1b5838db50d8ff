#pragma once
#include <functional>
#include <string>

#include "platform/ads/house_ad.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

class UIButton;
class UILabel;
class UISprite;

// A stand-in network's full-screen ad, drawn with the UI toolkit above everything else:
// a house ad for a sibling title (tapping the card opens its store link) and a close
// button. An interstitial's close button appears after `closeDelay` seconds; a rewarded
// video shows a progress bar of its length and can be closed at any time (before the
// end it earns nothing). A full-screen shade takes every touch meant for the game.
// Times are real time: the game behind may run at time scale 0.
class AdOverlay : public Component {
 public:
  enum class Kind { Interstitial, RewardedVideo };
  struct Callbacks {
    std::function<void()> completed;  // a rewarded video played to its end
    std::function<void()> closed;     // the player closed it (after `completed`, if any)
    std::function<void()> clicked;    // the card was tapped
  };

  static constexpr const char* OBJECT_NAME = "AdOverlay";
  static constexpr const char* CLOSE_BUTTON = "BtAdClose";
  static constexpr const char* CARD_BUTTON = "BtAdCard";
  static constexpr const char* PROGRESS_BAR = "SpAdProgress";
  static constexpr int SORT_ORDER = 1000;

  // Shows one (main thread). It lives across scene loads; once closed it is hidden and
  // kept for the next ad.
  static AdOverlay* Show(Engine& engine, Kind kind, const HouseAd& ad, double closeDelay, double videoSeconds,
                         Callbacks callbacks);
  // The overlay on screen, or null.
  static AdOverlay* Current(Engine& engine);

  Kind kind() const { return kind_; }
  const HouseAd& ad() const { return ad_; }
  bool closeButtonShown() const;
  bool completed() const { return completed_; }
  // 0..1 of the video played (1 for an interstitial).
  float progress() const;

  // As the close button: ends the ad and removes the overlay.
  void Close();
  void OpenStoreLink();

  void Update() override;

 private:
  void Build();
  void Configure();
  void Finish();

  Kind kind_ = Kind::Interstitial;
  HouseAd ad_;
  double closeDelay_ = 0;
  double videoSeconds_ = 0;
  double shownAt_ = 0;
  bool completed_ = false;
  bool closed_ = false;
  Callbacks callbacks_;
  Ref<GameObject> closeButton_;
  Ref<GameObject> progressBack_;
  Ref<UILabel> tagLabel_;
  Ref<UILabel> title_;
  Ref<UISprite> picture_;
  Ref<UISprite> progressBar_;
  Ref<UILabel> progressLabel_;
};

}  // namespace engine
