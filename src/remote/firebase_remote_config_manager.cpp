/*
 * Fetches a JSON document from the remote-config service and spreads its values to the promotion,
 * ads and pop-up modules. Awake waits for consent and then runs Init, which creates the clients
 * and starts the first fetch. The answer or a timer leads to AfterFetch, and CheckFirebaseStatus
 * then decides between retrying, waiting and finishing. Until the remote document arrives,
 * ParseJSON is run once on the local one; firebaseInitFail records that, and firebaseInitSuccess
 * ends the checks. defaultEconomyJSON holds the text that ParseJSON reads next.
 */
#include "remote/firebase_remote_config_manager.h"

#include <cstdio>
#include <filesystem>

#include "ads/data_ads.h"
#include "ads/manager_ads.h"
#include "game_base/consent.h"
#include "game_base/promo_target.h"
#include "game_base/remote_popup_target.h"
#include "game_base/title_settings_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/analytics_client.h"
#include "platform/net/net_service.h"
#include "platform/net/remote_config_client.h"
#include "remote/remote_ads_values.h"
#include "remote/remote_config_data.h"
#include "remote/remote_services.h"
#include "remote/remote_value_parser.h"

namespace tarmac {

// Static, so it is shared by all instances and outlives them; Awake clears it when a new engine
// run begins.
FirebaseData FirebaseRemoteConfigManager::fetchedData;
engine::Event<const FirebaseData&> FirebaseRemoteConfigManager::OnRemoteFileRead;

namespace {

// The promotion pop-up lives in the menus, above this module: it gets the values through
// its upward link each time a record was parsed.
void HandToPopup(const FirebaseData& d) {
  RemotePopupTarget* popup = RemotePopupTarget::Find();
  if (!popup) return;
  popup->SetCrossPromoRemoteValues({d.crosspromo_enabled, d.crosspromo_constantly_show, d.crosspromo_description,
                                    d.crosspromo_image_id, d.crosspromo_link});
}

std::string ParseError(const char* key, const std::string& why) {
  return std::string("Error al parsear el parametro ") + key + " " + why;
}

// A missing value is an error of its own kind, as a null argument would be.
std::string Missing() { return "ArgumentNullException: no value"; }

// Returns the fallback itself on failure, so whatever a failed parse left in `v` is not used.
// Empty text never reaches the parser, and `why` then still holds the message for a missing value.
// DecimalOr and BoolOr work the same way.
int IntOr(const std::string& text, int fallback, const char* key) {
  int v = fallback;
  std::string why = Missing();
  if (!text.empty() && RemoteValueParser::ParseInt(text, v, why)) return v;
  engine::Log::Error(ParseError(key, why));
  return fallback;
}

float DecimalOr(const std::string& text, float fallback, const char* key) {
  float v = fallback;
  std::string why = Missing();
  if (!text.empty() && RemoteValueParser::ParseDecimal(text, v, why)) return v;
  engine::Log::Error(ParseError(key, why));
  return fallback;
}

bool BoolOr(const std::string& text, bool fallback, const char* key) {
  bool v = fallback;
  std::string why = Missing();
  if (!text.empty() && RemoteValueParser::ParseBool(text, v, why)) return v;
  engine::Log::Error(ParseError(key, why));
  return fallback;
}

std::string Number(float v) {
  char text[32];
  // %g drops trailing zeros, so 30 is logged as "30" and not "30.000000".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Prefers the component on the ads manager's own object and searches the engine only if that gives
// nothing. The result may be null.
Data_Ads* FindDataAds(engine::Engine& engine) {
  if (Manager_Ads* ads = Manager_Ads::instance())
    if (Data_Ads* data = ads->GetComponent<Data_Ads>()) return data;
  return engine.FindObjectOfType<Data_Ads>();
}

}  // namespace

FirebaseRemoteConfigManager::FirebaseRemoteConfigManager() = default;

// The fetch callback holds its own copy of alive_, so an answer that arrives after destruction
// sees false and does not touch this object.
FirebaseRemoteConfigManager::~FirebaseRemoteConfigManager() {
  *alive_ = false;
  Consent::GDPRAccepted.RemoveOwner(this);
}

void FirebaseRemoteConfigManager::Awake() {
  // The pop-up values are per run: a new engine run starts from the empty record.
  static std::uint64_t run = 0;
  // A second instance waking in the same run finds the id unchanged and keeps the values already
  // fetched.
  if (run != engine().runId()) {
    run = engine().runId();
    fetchedData = {};
  }
  if (Consent::isGDPRAccepted(engine())) {
    Init();
  } else {
    // Registered with this object as owner, which is what lets RemoveOwner take the handler off
    // again.
    Consent::GDPRAccepted.Add([this] { Init(); }, this);
  }
}

// An object disabled while still waiting for consent no longer reacts when it is given.
void FirebaseRemoteConfigManager::OnDisable() { Consent::GDPRAccepted.RemoveOwner(this); }

std::string FirebaseRemoteConfigManager::StatusName() const {
  using S = engine::net::RemoteConfigClient::FetchStatus;
  // Without a client, as when no address is set, the status reads as pending.
  return engine::net::RemoteConfigClient::StatusName(client_ ? client_->lastFetchStatus() : S::Pending);
}

void FirebaseRemoteConfigManager::Init() {
  // Consent has been given, so the handler is dropped; otherwise a further event could run Init a
  // second time.
  Consent::GDPRAccepted.RemoveOwner(this);
  engine::Engine& e = engine();
  const std::string url = RemoteServices::Endpoint(e, RemoteServices::REMOTE_CONFIG);
  if (url.empty()) {
    // Nothing to fetch from: the default document is the configuration of this run.
    if (RemoteServices::Net(e).HasAnyEndpoint())
      engine::Log::Warning("Remote-config service: no remote-config address set; the default document applies");
    // No client is created on this path, so there is no fetch, retry or status event.
    firebaseInitFail = true;
    ParseJSON();
    return;
  }
  const std::filesystem::path dataDir = e.app().persistentDataPath();
  const std::string analyticsUrl = RemoteServices::Endpoint(e, RemoteServices::ANALYTICS);
  // Analytics is optional: without an address analytics_ stays null and LogStatusEvent does
  // nothing.
  if (!analyticsUrl.empty()) {
    analytics_ = std::make_unique<engine::net::AnalyticsClient>(RemoteServices::Net(e).http(), analyticsUrl,
                                                                dataDir / "analytics_client_id");
  }
  engine::net::RemoteConfigClient::Settings settings;
  settings.fetchUrl = url;
  const TitleSettings* title = TitleSettingsService::Find(e);
  settings.appId = title ? title->gameInfo.analyticsId : std::string();
  // Uses the same id file as the analytics client above.
  settings.appInstanceId = engine::net::AnalyticsClient::LoadOrCreateClientId(dataDir / "analytics_client_id");
  settings.cacheFile = dataDir / "remote_config_cache.json";
  settings.minimumFetchInterval = std::chrono::hours(12);  // as the SDKs default to
  client_ = std::make_unique<engine::net::RemoteConfigClient>(RemoteServices::Net(e).http(), settings);
  engine::Log::Info("--------------Firebase Init");
  // Set before the first fetch, so the local document is registered under PARAMETER by the time
  // CheckFirebaseStatus asks for it.
  client_->SetDefaults({{PARAMETER, defaultEconomyJSON}});
  GetFirebaseConfig();
  StartRoutine(SendRemoteConfigStatusEvent(), "SendRemoteConfigStatusEvent");
}

// Used for the first fetch and for each retry. The fetch callback and the FetchWait timer both
// lead to AfterFetch, and whichever comes first does the work.
void FirebaseRemoteConfigManager::GetFirebaseConfig() {
  if (!client_) return;
  fetchHandled_ = false;
  auto alive = alive_;
  client_->Fetch([this, alive] {
    if (*alive) AfterFetch();
  });
  // A fetch that takes long is checked as pending; its answer is picked up by the re-checks.
  Invoke("FetchWait", FETCH_WAIT, [this] { AfterFetch(); });
}

void FirebaseRemoteConfigManager::AfterFetch() {
  // An answer that comes after the timer stops here; the pending re-check activates it later.
  if (fetchHandled_) return;
  fetchHandled_ = true;
  // A timer left running could be taken for the answer to a later retry, once GetFirebaseConfig
  // has cleared the flag.
  CancelInvoke("FetchWait");
  client_->Activate();
  CheckFirebaseStatus();
}

// Runs after a fetch and again from the pending timer. A failure starts a new fetch after
// RETRY_DELAY, a pending one is looked at again after PENDING_RECHECK, and success ends the cycle.
void FirebaseRemoteConfigManager::CheckFirebaseStatus() {
  if (firebaseInitSuccess || !client_) return;
  using S = engine::net::RemoteConfigClient::FetchStatus;
  switch (client_->lastFetchStatus()) {
    case S::Failure:
      defaultEconomyJSON = client_->GetString(PARAMETER);
      engine::Log::Error("FIREBASE_FAILURE: Error al acceder al archivo remoto de firebase, reintentando en 10 segundos");
      // Scheduled before the early return below, so retries go on even when the local document has
      // already been parsed.
      Invoke("GetFirebaseConfig", RETRY_DELAY, [this] { GetFirebaseConfig(); });
      if (firebaseInitFail) return;
      engine::Log::Error("FIREBASE_LOCAL: Cargamos JSON local al ser imposible conectar con firebase");
      firebaseInitFail = true;
      ParseJSON();
      return;
    case S::Pending:
      engine::Log::Warning("FIREBASE_PENDING: Esta cargandose la configuracion remota");
      Invoke("CheckFirebaseStatus", PENDING_RECHECK, [this] {
        client_->Activate();  // an answer that came in meanwhile
        CheckFirebaseStatus();
      });
      // The local document is applied only once, however often the re-check finds the fetch still
      // pending.
      if (firebaseInitFail) return;
      firebaseInitFail = true;
      engine::Log::Warning("FIREBASE_LOCAL: Cargamos JSON mientras firebase recupera archivo remoto");
      ParseJSON();
      return;
    case S::Success:
      defaultEconomyJSON = client_->GetString(PARAMETER);
      engine::Log::Info(
          "FIREBASE_SUCCESS: Configuración remota cargada con éxito, enviando evento con estado actual, cargando JSON "
          "remoto");
      LogStatusEvent();
      // Stops later checks and keeps the delayed status event from being sent. The parse that
      // follows replaces the values taken from the local document.
      firebaseInitSuccess = true;
      ParseJSON();
      return;
  }
}

void FirebaseRemoteConfigManager::LogStatusEvent() {
  if (!analytics_) return;
  const std::string status = StatusName();
  // The callback captures nothing, so it does not need this object to exist when the response
  // comes.
  analytics_->LogEvent(STATUS_EVENT, {{"status", status}}, [](engine::net::HttpResponse r) {
    if (!r.ok()) engine::Log::Warning("Analytics event " + std::string(STATUS_EVENT) + " not delivered: " + r.Describe());
  });
}

engine::Routine FirebaseRemoteConfigManager::SendRemoteConfigStatusEvent() {
  co_await engine::WaitForSeconds{STATUS_EVENT_DELAY};
  // Success has already sent its own event, so this one reports only a run that is still without
  // the remote document after the delay.
  if (!firebaseInitSuccess) {
    LogStatusEvent();
    engine::Log::Error(
        "FIREBASE_FAILURE, tras un minuto no se ha conseguido recuperar la configuracion remota, enviando evento con "
        "estado actual: " +
        StatusName());
  }
}

void FirebaseRemoteConfigManager::ParseJSON() {
  RemoteConfigData data;
  std::string why;
  // A parse error is logged but does not end the method; the modules below still receive values.
  if (!RemoteConfigData::FromJson(defaultEconomyJSON, data, why)) engine::Log::Error("Formato de JSON incorrecto " + why);
  const SimusConfig none;
  // Only the first record is used. Without one, the fields come from a default-constructed
  // SimusConfig; both it and `data` live until the method ends, so the reference stays valid.
  const SimusConfig& c = data.simu_configure_info.empty() ? none : data.simu_configure_info.front();

  const int promoMenu = IntOr(c.promo_menu, -1, "promo_menu");
  const int promoPause = IntOr(c.promo_pause, -1, "promo_pause");
  // A missing promotion or ads module is only logged, and the remaining values are still handed
  // out.
  if (PromoTarget* promos = PromoTarget::Find()) {
    promos->SetPromoMenuID(promoMenu);
    promos->SetPromoPauseID(promoPause);
  } else {
    engine::Log::Warning("Modulo Cross Promotion no encontrado");
  }
  // Each value falls back by itself to its Config_Ads constant, so one bad number does not affect
  // the others.
  RemoteAdsValues ads{DecimalOr(c.delay_regular_ads, Config_Ads::DELAY_REGULAR_ADS, "delay_regular_ads"),
                      DecimalOr(c.delay_action_phase_ads, Config_Ads::DELAY_ACTION_PHASE_ADS, "delay_action_phase_ads"),
                      IntOr(c.mediation_consecutive_ads, Config_Ads::MEDIATION_CONSECUTIVE_ADS, "mediation_consecutive_ads"),
                      IntOr(c.admob_consecutive_ads, Config_Ads::ADMOB_CONSECUTIVE_ADS, "admob_consecutive_ads"),
                      BoolOr(c.mediation_is_first, Config_Ads::MEDIATION_IS_FIRST, "mediation_is_first")};
  Data_Ads* dataAds = FindDataAds(engine());
  if (dataAds) {
    RemoteAdsValues::Apply(*dataAds, ads);
  } else {
    engine::Log::Warning("Modulo Ads no encontrado");
  }
  // With an ads module present the line shows what it holds after Apply, otherwise the values just
  // parsed.
  engine::Log::Warning("FIREBASE_JSON_PARSED -->  promoMenuID:" + std::to_string(promoMenu) +
                       " promoPauseID:" + std::to_string(promoPause) +
                       " regularAdsDelay:" + Number(dataAds ? dataAds->regularAdsDelay : ads.regularAdsDelay) +
                       " actionPhaseAdsDelay:" + Number(dataAds ? dataAds->actionPhaseDelay : ads.actionPhaseDelay) +
                       " mediationConsecutiveAds:" +
                       std::to_string(dataAds ? dataAds->mediationConsecutiveAds : ads.mediationConsecutiveAds) +
                       " admobConsecutiveAds:" +
                       std::to_string(dataAds ? dataAds->admobConsecutiveAds : ads.admobConsecutiveAds) +
                       " mediationIsFirst:" + ((dataAds ? dataAds->mediationIsFirst : ads.mediationIsFirst) ? "True" : "False"));
  // Without a record the pop-up values stay as they were, and neither the pop-up nor the listeners
  // are called.
  if (data.simu_configure_info.empty()) return;

  // The two texts are taken as they are, even when empty, while the flags and the image id go
  // through the fallbacks.
  fetchedData.crosspromo_description = c.crosspromo_description;
  fetchedData.crosspromo_link = c.crosspromo_link;
  fetchedData.crosspromo_enabled = BoolOr(c.crosspromo_enabled, false, "crosspromo_enabled");
  fetchedData.crosspromo_constantly_show = BoolOr(c.crosspromo_constantly_show, false, "crosspromo_constantly_show");
  fetchedData.crosspromo_image_id = IntOr(c.crosspromo_image_id, 0, "crosspromo_image_id");
  HandToPopup(fetchedData);
  // Raised last, so listeners see the complete record after the pop-up has received it.
  OnRemoteFileRead(fetchedData);
}

}  // namespace tarmac
