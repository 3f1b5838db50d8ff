/*
 * Shows the mediation network's rewarded video and reports its outcome to the ads manager. Init
 * fills the video entries of the shared listener with handlers that run on the main thread.
 * Reward, close and failed show go on to the manager, which combines them into a single result;
 * the other events are logged.
 */
#include "ads/iron_source_video.h"

#include "ads/main_thread_handoff.h"
#include "ads/manager_ads.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::AdError;
using engine::AdPlacement;
using engine::Log;
using Self = IronSource_Video;

// The network pointer is borrowed from the controller, which must have created the network before
// this call.
void IronSource_Video::Init(engine::MediationNetwork* network, engine::MediationNetwork::Listener& l) {
  network_ = network;
  Log::Info("IronSource_Video: the rewarded video script has started");
  l.videoOpened = OnMainThread<Self>(this, [](Self& s) { s.OnVideoOpened(); });
  l.videoClosed = OnMainThread<Self>(this, [](Self& s) { s.OnVideoClosed(); });
  // The handoff copies the arguments into the posted call, so a handler can read them after the
  // network's callback has returned.
  l.videoAvailabilityChanged =
      OnMainThread<Self, bool>(this, [](Self& s, bool available) { s.OnVideoAvailabilityChanged(available); });
  l.videoStarted = OnMainThread<Self>(this, [](Self& s) { s.OnVideoStarted(); });
  l.videoEnded = OnMainThread<Self>(this, [](Self& s) { s.OnVideoEnded(); });
  l.videoRewarded =
      OnMainThread<Self, const AdPlacement&>(this, [](Self& s, const AdPlacement& p) { s.OnVideoRewarded(p); });
  l.videoShowFailed =
      OnMainThread<Self, const AdError&>(this, [](Self& s, const AdError& e) { s.OnVideoShowFailed(e); });
  l.videoClicked =
      OnMainThread<Self, const AdPlacement&>(this, [](Self& s, const AdPlacement& p) { s.OnVideoClicked(p); });
}

// False before Init too, so the show path needs no separate null check.
bool IronSource_Video::IsAvailable() const { return network_ && network_->IsRewardedVideoAvailable(); }

void IronSource_Video::ShowRewardedVideo() {
  Log::Info("IronSource_Video: ShowRewardedVideo");
  if (IsAvailable()) {
    network_->ShowRewardedVideo();
    return;
  }
  Log::Info("IronSource_Video: no rewarded video available");
  // The manager shows only an available video; should it have gone meanwhile, the
  // started video still ends (without a reward) rather than leaving the game muted.
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnMediationVideoShowFailed();
}

void IronSource_Video::OnVideoOpened() { Log::Info("I got RewardedVideoAdOpenedEvent"); }

// A close alone does not tell whether the reward was earned. The manager decides that, since the
// reward event may come before or after it.
void IronSource_Video::OnVideoClosed() {
  Log::Info("I got RewardedVideoAdClosedEvent");
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnMediationVideoClosed();
}

void IronSource_Video::OnVideoAvailabilityChanged(bool available) {
  Log::Info(std::string("I got RewardedVideoAvailabilityChangedEvent, value = ") + (available ? "true" : "false"));
}

void IronSource_Video::OnVideoStarted() { Log::Info("I got RewardedVideoAdStartedEvent"); }

void IronSource_Video::OnVideoEnded() { Log::Info("I got RewardedVideoAdEndedEvent"); }

// The amount and name are only logged. The manager learns that a reward was earned, not how large
// it is.
void IronSource_Video::OnVideoRewarded(const AdPlacement& placement) {
  Log::Info("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(placement.rewardAmount) +
            " name = " + placement.rewardName);
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnMediationVideoRewarded();
}

// Ends the video the manager has marked as showing, with no reward; otherwise ShowVideoReward
// would keep refusing new ones.
void IronSource_Video::OnVideoShowFailed(const AdError& error) {
  Log::Info("I got RewardedVideoAdShowFailedEvent, " + error.ToString());
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnMediationVideoShowFailed();
}

void IronSource_Video::OnVideoClicked(const AdPlacement& placement) {
  Log::Info("I got RewardedVideoAdClickedEvent, name = " + placement.rewardName);
}

}  // namespace tarmac
