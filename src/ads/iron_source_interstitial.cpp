/*
 * Loads and shows the mediation network's interstitial and reports its end to the ads manager.
 * Init puts the handlers into the shared listener, each wrapped so that it runs on the main
 * thread. Of the events, only a close and a failed show reach the manager; the rest are logged.
 */
#include "ads/iron_source_interstitial.h"

#include "ads/main_thread_handoff.h"
#include "ads/manager_ads.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::AdError;
using engine::Log;
using Self = IronSource_Interstitial;

// Only the interstitial entries are set, because the same listener also carries the video
// component's callbacks. The network pointer is borrowed, not owned.
void IronSource_Interstitial::Init(engine::MediationNetwork* network, engine::MediationNetwork::Listener& l) {
  network_ = network;
  Log::Info("IronSource_Interstitial: the interstitial script has started");
  l.interstitialReady = OnMainThread<Self>(this, [](Self& s) { s.OnInterstitialReady(); });
  l.interstitialLoadFailed =
      OnMainThread<Self, const AdError&>(this, [](Self& s, const AdError& e) { s.OnInterstitialLoadFailed(e); });
  l.interstitialShowSucceeded = OnMainThread<Self>(this, [](Self& s) { s.OnInterstitialShowSucceeded(); });
  l.interstitialShowFailed =
      OnMainThread<Self, const AdError&>(this, [](Self& s, const AdError& e) { s.OnInterstitialShowFailed(e); });
  l.interstitialClicked = OnMainThread<Self>(this, [](Self& s) { s.OnInterstitialClicked(); });
  l.interstitialOpened = OnMainThread<Self>(this, [](Self& s) { s.OnInterstitialOpened(); });
  l.interstitialClosed = OnMainThread<Self>(this, [](Self& s) { s.OnInterstitialClosed(); });
}

// False before Init as well, which lets ShowInterstitial use the pointer without a check of its
// own.
bool IronSource_Interstitial::IsReady() const { return network_ && network_->IsInterstitialReady(); }

void IronSource_Interstitial::LoadInterstitial() {
  Log::Info("IronSource_Interstitial: LoadInterstitial");
  if (network_) network_->LoadInterstitial();
}

void IronSource_Interstitial::ShowInterstitial() {
  Log::Info("IronSource_Interstitial: ShowInterstitial");
  if (IsReady()) {
    network_->ShowInterstitial();
    return;
  }
  Log::Info("IronSource_Interstitial: no interstitial ready");
  // Nothing is shown by this call; the load serves a later one.
  LoadInterstitial();
}

void IronSource_Interstitial::OnInterstitialReady() { Log::Info("I got InterstitialAdReadyEvent"); }

void IronSource_Interstitial::OnInterstitialLoadFailed(const AdError& error) {
  Log::Info("I got InterstitialAdLoadFailedEvent, " + error.ToString());
}

void IronSource_Interstitial::OnInterstitialShowSucceeded() { Log::Info("I got InterstitialAdShowSucceededEvent"); }

// No load is started here. The manager requests one when it next wants an interstitial and finds
// none ready.
void IronSource_Interstitial::OnInterstitialShowFailed(const AdError& error) {
  Log::Info("I got InterstitialAdShowFailedEvent, " + error.ToString());
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnMediationInterstitialShowFailed();
}

void IronSource_Interstitial::OnInterstitialClicked() { Log::Info("I got InterstitialAdClickedEvent"); }

void IronSource_Interstitial::OnInterstitialOpened() { Log::Info("I got InterstitialAdOpenedEvent"); }

void IronSource_Interstitial::OnInterstitialClosed() {
  Log::Info("I got InterstitialAdClosedEvent");
  // One load gives one showing, so the next interstitial is requested as soon as this one closes,
  // before the manager restores the game and restarts its timing.
  LoadInterstitial();
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnMediationInterstitialClosed();
}

// Init does not connect this handler to the listener.
void IronSource_Interstitial::OnInterstitialRewarded() { Log::Info("I got InterstitialAdRewardedEvent"); }

}  // namespace tarmac
