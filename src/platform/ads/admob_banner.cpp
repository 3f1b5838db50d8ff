/*
 * Runs a banner whose strip lives on the main thread while its load results come through a
 * dispatcher. The two meet in shown_, an atomic flag that Apply derives from loaded_ and hidden_
 * under the mutex. Show and Hide change only hidden_, so a Hide during a load keeps the strip down
 * when the ad arrives.
 */
#include "platform/ads/admob_banner.h"

#include "platform/ads/ad_banner_view.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"

namespace engine {

AdmobBanner::AdmobBanner(AdNetworks& networks, std::string adUnitId)
    : networks_(networks), adUnitId_(std::move(adUnitId)), dispatcher_(networks.MakeDispatcher()) {
  AdBannerView* view = AdBannerView::Create(networks.engine(), shown_);
  view->SetAd(networks.NextHouseAd());
  view_ = view;
}

AdmobBanner::~AdmobBanner() {
  // The dispatcher (the last member) stops its thread on its own, after this body.
  if (AdBannerView* v = view_.Get()) v->engine().Destroy(v->gameObject());
}

void AdmobBanner::SetListener(Listener listener) { listener_ = std::move(listener); }

void AdmobBanner::Apply() {
  // Called with the lock held; the strip reads the flag on the main thread.
  shown_->store(loaded_ && !hidden_, std::memory_order_release);
}

void AdmobBanner::LoadAd(const AdRequest& /*request*/) {
  {
    std::lock_guard lock(mutex_);
    if (loading_) return;
    loading_ = true;
  }
  bool fails = networks_.DrawFailure();
  // A failed load skips the fill draw, so fails and fills are never both true.
  bool fills = !fails && networks_.DrawFill();
  dispatcher_->Post(networks_.DrawLatency(), [this, fails, fills] {
    {
      std::lock_guard lock(mutex_);
      loading_ = false;
      // A later load that brings nothing keeps the earlier ad: true || false stays true.
      loaded_ = loaded_ || fills;
      Apply();
    }
    // The listener runs after the lock is released, so a handler may call Show, Hide or LoadAd
    // without a deadlock.
    if (fills) {
      if (listener_.loaded) listener_.loaded("EventArgs{adUnitId=" + adUnitId_ + "}");
    } else if (listener_.failedToLoad) {
      listener_.failedToLoad(fails ? "LoadAdError{code=2, message=Network error}"
                                   : "LoadAdError{code=3, message=No fill}");
    }
  });
}

void AdmobBanner::Show() {
  std::lock_guard lock(mutex_);
  hidden_ = false;
  Apply();
}

void AdmobBanner::Hide() {
  std::lock_guard lock(mutex_);
  hidden_ = true;
  Apply();
}

bool AdmobBanner::loaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

float AdmobBanner::GetHeightInPixels() const {
  AdBannerView* v = view_.Get();
  // Reports a height of 0 once the strip no longer exists.
  return v ? v->HeightPixels() : 0.0f;
}

}  // namespace engine
