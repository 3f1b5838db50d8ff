/*
 * Takes an interstitial from request to loaded to shown, with its flags under a mutex because
 * dispatcher jobs change them too. LoadAd draws the outcome at once and posts it after a latency.
 * Show spends the loaded ad and sends the opening and closed events through the dispatcher, not
 * from inside the call. Closing starts no new load.
 */
#include "platform/ads/admob_interstitial.h"

#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"

namespace engine {

namespace {
constexpr double EVENT_DELAY = 0.05;
std::string ErrorArgs(int code, const char* text) {
  return "LoadAdError{code=" + std::to_string(code) + ", message=" + text + "}";
}
}  // namespace

AdmobInterstitial::AdmobInterstitial(AdNetworks& networks, std::string adUnitId)
    : networks_(networks), adUnitId_(std::move(adUnitId)), dispatcher_(networks.MakeDispatcher()) {}

AdmobInterstitial::~AdmobInterstitial() {
  // The dispatcher (the last member) goes first on its own: it stops its thread before
  // anything a job uses is destroyed.
}

void AdmobInterstitial::SetListener(Listener listener) { listener_ = std::move(listener); }

void AdmobInterstitial::LoadAd(const AdRequest& /*request*/) {
  {
    std::lock_guard lock(mutex_);
    // Counts each call, including those ignored just below because an ad is loading or loaded.
    ++loadsRequested_;
    if (loading_ || loaded_) return;
    loading_ = true;
  }
  bool fails = networks_.DrawFailure();
  bool fills = !fails && networks_.DrawFill();
  dispatcher_->Post(networks_.DrawLatency(), [this, fails, fills] {
    {
      std::lock_guard lock(mutex_);
      loading_ = false;
      loaded_ = fills;
    }
    if (fills) {
      if (listener_.loaded) listener_.loaded("EventArgs{adUnitId=" + adUnitId_ + "}");
    } else if (listener_.failedToLoad) {
      listener_.failedToLoad(fails ? ErrorArgs(ERROR_NETWORK, "Network error") : ErrorArgs(ERROR_NO_FILL, "No fill"));
    }
  });
}

bool AdmobInterstitial::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

int AdmobInterstitial::loadsRequested() const {
  std::lock_guard lock(mutex_);
  return loadsRequested_;
}

void AdmobInterstitial::Show() {
  {
    std::lock_guard lock(mutex_);
    if (!loaded_) return;  // the SDK ignores a show without a loaded ad
    // Cleared under the same lock as the test, so two calls can't spend one ad, and the next load
    // may start while this ad is on screen.
    loaded_ = false;
  }
  // The overlay can outlive this object. The weak pointer expires with alive_, so a late close
  // returns before it touches this.
  std::weak_ptr<int> alive = alive_;
  AdOverlay::Callbacks callbacks;
  callbacks.closed = [this, alive] {
    if (!alive.lock()) return;
    dispatcher_->Post(EVENT_DELAY, [this] {
      if (listener_.closed) listener_.closed("EventArgs{}");
    });
  };
  AdNetworkSettings s = networks_.settings();
  AdOverlay::Show(networks_.engine(), AdOverlay::Kind::Interstitial, networks_.NextHouseAd(), s.closeDelay, 0,
                  std::move(callbacks));
  // Opening is posted as soon as the overlay is up; closed waits for the overlay to end and then
  // for EVENT_DELAY.
  dispatcher_->Post(0, [this] {
    if (listener_.opening) listener_.opening("EventArgs{}");
  });
}

}  // namespace engine
