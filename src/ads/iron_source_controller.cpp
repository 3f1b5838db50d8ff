/*
 * Owns the mediation network and passes the ads manager's requests to the interstitial and
 * rewarded-video components beside it. Init must run first: it finds both components, lets them
 * fill one shared listener and then starts the network. Until then the availability queries answer
 * false and the show and load requests do nothing.
 */
#include "ads/iron_source_controller.h"

#include "ads/iron_source_interstitial.h"
#include "ads/iron_source_video.h"
#include "game_base/title_settings_service.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::Log;

void IronSource_Controller::Init() {
  // The network object doubles as the mark that Init has run, so a second call cannot replace it.
  if (network_) return;
  video = GetComponent<IronSource_Video>();
  interstitial = GetComponent<IronSource_Interstitial>();
  // A key already set on the component wins over the one in the title settings.
  if (appKey.empty())
    if (const TitleSettings* title = TitleSettingsService::Find(engine())) appKey = title->mediation.appKey;
  engine::AdNetworks& networks = engine::AdNetworks::Of(engine());
  network_ = std::make_unique<engine::MediationNetwork>(networks);

  // Each part fills in its own callbacks; if a part is missing, its callbacks stay unset. The
  // listener is handed over before the network is initialised, so the handlers are in place when
  // its events begin.
  engine::MediationNetwork::Listener listener;
  if (IronSource_Video* v = video.Get()) v->Init(network_.get(), listener);
  if (IronSource_Interstitial* i = interstitial.Get()) i->Init(network_.get(), listener);
  network_->SetListener(std::move(listener));

  Log::Info("IronSource_Controller: started");
  network_->SetClientSideCallbacks(true);
  Log::Info("IronSource_Controller: advertiser id " + network_->AdvertiserId() + ", engine Tarmac");
  Log::Info("IronSource_Controller: initialising the mediation network");
  network_->Init(appKey);
  // The first interstitial is requested ten seconds after the start rather than at once.
  Invoke(INVOKE_FIRST_REQUEST, FIRST_REQUEST_DELAY, [this] { InterstitialRequest(); });
}

bool IronSource_Controller::IsVideoAdAvailable() const {
  IronSource_Interstitial* i = interstitial.Get();
  return i && i->IsReady();
}

void IronSource_Controller::ShowAdVideo() {
  if (IronSource_Interstitial* i = interstitial.Get()) i->ShowInterstitial();
}

void IronSource_Controller::InterstitialRequest() {
  if (IronSource_Interstitial* i = interstitial.Get()) i->LoadInterstitial();
}

bool IronSource_Controller::IsVideoRewardAvailable() const {
  IronSource_Video* v = video.Get();
  return v && v->IsAvailable();
}

void IronSource_Controller::ShowRewardVideo() {
  if (IronSource_Video* v = video.Get()) v->ShowRewardedVideo();
}

void IronSource_Controller::OnApplicationPause(bool paused) {
  Log::Info(std::string("IronSource_Controller: application ") + (paused ? "paused" : "resumed"));
  // The application can pause before Init has created the network.
  if (network_) network_->OnApplicationPause(paused);
}

void IronSource_Controller::OnDestroy() {
  // Stops the network's thread before the handlers' components go.
  network_.reset();
}

}  // namespace tarmac
