/*
 * Plays a network with two ad formats: interstitials load when asked, while rewarded videos
 * restock themselves from Init on. Load results and events leave through the dispatcher, and the
 * mutex over the ready and loading flags is released before a listener runs. A show spends the
 * ready ad, may still fail by a draw, and otherwise opens the overlay, whose callbacks become
 * events. Jobs read the listener without the lock, so SetListener belongs before Init, which
 * starts the first load.
 */
#include "platform/ads/mediation_network.h"

#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {
// Events that follow a player's action (open, close) come this soon after it.
constexpr double EVENT_DELAY = 0.05;
}  // namespace

MediationNetwork::MediationNetwork(AdNetworks& networks) : networks_(networks), dispatcher_(networks.MakeDispatcher()) {}

MediationNetwork::~MediationNetwork() {
  // The dispatcher (the last member) goes first on its own: it stops its thread before
  // anything a job uses is destroyed.
}

void MediationNetwork::SetListener(Listener listener) { listener_ = std::move(listener); }

void MediationNetwork::Emit(double delay, std::function<void(const Listener&)> raise) {
  // The listener is read when the job runs, not when it is posted. Each raise function tests its
  // own handler, since any of them may be unset.
  dispatcher_->Post(delay, [this, raise = std::move(raise)] { raise(listener_); });
}

void MediationNetwork::Init(const std::string& appKey) {
  {
    std::lock_guard lock(mutex_);
    // A second call changes nothing, even with another key.
    if (initialized_) return;
    initialized_ = true;
  }
  if (appKey.empty()) Log::Warning("MediationNetwork: initialised without an app key");
  LoadRewardedVideo();
}

bool MediationNetwork::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void MediationNetwork::OnApplicationPause(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool MediationNetwork::IsInterstitialReady() const {
  std::lock_guard lock(mutex_);
  return interstitialReady_;
}

void MediationNetwork::LoadInterstitial() {
  {
    std::lock_guard lock(mutex_);
    // Unlike the video load, this one needs Init first. A call while an ad is loading or ready is
    // dropped without an event.
    if (!initialized_ || interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
  }
  // The outcome is drawn now; it arrives after the load's latency.
  bool fails = networks_.DrawFailure();
  bool fills = !fails && networks_.DrawFill();
  dispatcher_->Post(networks_.DrawLatency(), [this, fails, fills] {
    {
      std::lock_guard lock(mutex_);
      interstitialLoading_ = false;
      // Both flags are settled before the listener hears of it, so a handler can show the ad or
      // ask for another load straight away.
      interstitialReady_ = fills;
    }
    if (fills) {
      if (listener_.interstitialReady) listener_.interstitialReady();
    } else if (listener_.interstitialLoadFailed) {
      listener_.interstitialLoadFailed(fails ? AdError{ERROR_NETWORK, "Network error"}
                                             : AdError{ERROR_NO_FILL, "No ads to show"});
    }
  });
}

// Opens the overlay for either format and turns its callbacks into listener events. The callers
// have already spent the ready ad and drawn for failure.
AdOverlay* MediationNetwork::ShowOverlay(bool video) {
  AdNetworkSettings s = networks_.settings();
  AdOverlay::Callbacks callbacks;
  callbacks.clicked = [this, video] {
    if (video)
      Emit(0, [](const Listener& l) {
        if (l.videoClicked) l.videoClicked(AdPlacement{});
      });
    else
      Emit(0, [](const Listener& l) {
        if (l.interstitialClicked) l.interstitialClicked();
      });
  };
  if (video) {
    callbacks.completed = [this] {
      // Ended and rewarded share one job, so they arrive in this order with nothing between them.
      // A video closed early never gets here and so earns no reward.
      Emit(0, [](const Listener& l) {
        if (l.videoEnded) l.videoEnded();
        if (l.videoRewarded) l.videoRewarded(AdPlacement{});
      });
    };
    callbacks.closed = [this] {
      Emit(EVENT_DELAY, [](const Listener& l) {
        if (l.videoClosed) l.videoClosed();
      });
      // The next video starts loading on closing, whether or not this one was watched to its end.
      LoadRewardedVideo();
    };
  } else {
    callbacks.closed = [this] {
      Emit(EVENT_DELAY, [](const Listener& l) {
        if (l.interstitialClosed) l.interstitialClosed();
      });
    };
  }
  // The overlay may outlive the network (both go at quit): its calls then do nothing.
  std::weak_ptr<int> alive = alive_;
  auto guard = [alive](std::function<void()> f) -> std::function<void()> {
    return [alive, f = std::move(f)] {
      // f is tested as well because an interstitial has no completed callback, and its wrapper
      // must then do nothing.
      if (alive.lock() && f) f();
    };
  };
  callbacks.clicked = guard(std::move(callbacks.clicked));
  callbacks.completed = guard(std::move(callbacks.completed));
  callbacks.closed = guard(std::move(callbacks.closed));
  Engine& e = networks_.engine();
  return AdOverlay::Show(e, video ? AdOverlay::Kind::RewardedVideo : AdOverlay::Kind::Interstitial,
                         networks_.NextHouseAd(), s.closeDelay, s.VideoSeconds(e.app().isDevelopmentBuild()),
                         std::move(callbacks));
}

void MediationNetwork::ShowInterstitial() {
  bool ready = false;
  {
    std::lock_guard lock(mutex_);
    ready = interstitialReady_;
    // Read and cleared under one lock, so two calls can't both show the same ad.
    interstitialReady_ = false;  // an interstitial is shown once
  }
  // The failure draw happens only when an ad was ready, so a call without one uses no random
  // number. A failed show still spends the ad: the next needs a new LoadInterstitial.
  if (!ready || networks_.DrawFailure()) {
    AdError error = ready ? AdError{ERROR_SHOW_FAILED, "Show failed"} : AdError{ERROR_NOT_READY, "No ad ready"};
    Emit(EVENT_DELAY, [error](const Listener& l) {
      if (l.interstitialShowFailed) l.interstitialShowFailed(error);
    });
    return;
  }
  ShowOverlay(false);
  Emit(0, [](const Listener& l) {
    if (l.interstitialOpened) l.interstitialOpened();
    if (l.interstitialShowSucceeded) l.interstitialShowSucceeded();
  });
}

bool MediationNetwork::IsRewardedVideoAvailable() const {
  std::lock_guard lock(mutex_);
  return videoAvailable_;
}

void MediationNetwork::LoadRewardedVideo() {
  {
    std::lock_guard lock(mutex_);
    if (videoLoading_ || videoAvailable_) return;
    videoLoading_ = true;
  }
  // A network failure and a missing fill are treated alike: no event, just another try. With
  // latencies of 0.3 to 1.5 s, that try starts 5.3 to 6.5 s after the result.
  bool fills = !networks_.DrawFailure() && networks_.DrawFill();
  dispatcher_->Post(networks_.DrawLatency(), [this, fills] {
    {
      std::lock_guard lock(mutex_);
      // Must be cleared before the retry runs, or the guard at the top of this method would drop
      // it.
      videoLoading_ = false;
      videoAvailable_ = fills;
    }
    if (fills && listener_.videoAvailabilityChanged) listener_.videoAvailabilityChanged(true);
    // The network keeps trying on its own while the player drives.
    if (!fills) dispatcher_->Post(networks_.DrawLatency() + 5.0, [this] { LoadRewardedVideo(); });
  });
}

void MediationNetwork::ShowRewardedVideo() {
  bool available = false;
  {
    std::lock_guard lock(mutex_);
    available = videoAvailable_;
    videoAvailable_ = false;
  }
  if (!available || networks_.DrawFailure()) {
    AdError error = available ? AdError{ERROR_SHOW_FAILED, "Show failed"} : AdError{ERROR_NOT_READY, "No video available"};
    Emit(EVENT_DELAY, [error](const Listener& l) {
      if (l.videoShowFailed) l.videoShowFailed(error);
    });
    // A failed show has used up the video and no overlay will close to trigger a load, so it
    // starts here. If none was available, this call starts nothing.
    if (available) LoadRewardedVideo();
    return;
  }
  ShowOverlay(true);
  // One job raises all three, which fixes their order: the video is gone from stock, then opened,
  // then started.
  Emit(0, [](const Listener& l) {
    if (l.videoAvailabilityChanged) l.videoAvailabilityChanged(false);
    if (l.videoOpened) l.videoOpened();
    if (l.videoStarted) l.videoStarted();
  });
}

}  // namespace engine
