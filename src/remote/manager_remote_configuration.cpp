/*
 * Fetches a JSON configuration file from S3 once the stored refresh time has run out. Start asks
 * IsTimeToRefresh, then RequestConfigurationFile decrypts an identity from DepotInfo and LoadJson
 * chains two requests: Cognito credentials first, then the signed object get. A JSON object ends
 * in OnConfigurationFileReceived, which stores the period and passes the promotions to
 * PromoTarget. The first request sent also starts one timed second attempt, which sends again only
 * if no file has arrived. The two public flags tie these asynchronous steps together, so Start
 * clears them before anything is sent.
 */
#include "remote/manager_remote_configuration.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game_base/promo_target.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/cognito_client.h"
#include "platform/net/net_service.h"
#include "platform/net/s3_client.h"
#include "platform/net/safe_json.h"
#include "remote/depot_info.h"
#include "remote/remote_services.h"
#include "remote/utc_ticks.h"

namespace tarmac {

namespace {

constexpr const char* LOAD_ERROR = "Error al cargar archivo de configuración remoto. Cargando configuración por defecto";

// The value of `key` when `map` holds it as a JSON integer (no decimal point, not a string).
const nlohmann::json* IntegerAt(const nlohmann::json* map, const char* key, std::string& why) {
  if (!map) {
    why = "the file is not a JSON object";
    return nullptr;
  }
  auto it = map->find(key);
  if (it == map->end()) {
    why = "KeyNotFoundException: no key " + std::string(key);
    return nullptr;
  }
  // nlohmann keeps 24.0 and 1e3 as floats, so both are refused here although they are whole
  // numbers; "24" fails as a string.
  if (!it->is_number_integer()) {
    why = "InvalidCastException: " + std::string(key) + " is not an integer number";
    return nullptr;
  }
  // Points into the caller's document, so it is valid only while that document lives unchanged.
  return &*it;
}

PromoTarget* Promos() {
  PromoTarget* target = PromoTarget::Find();
  if (!target) engine::Log::Warning("Modulo Cross Promotion no encontrado");
  return target;
}

}  // namespace

// Hands out a reference to one shared function object, so assigning to clock() replaces the time
// source for IsTimeToRefresh and for the stored refresh time alike.
Manager_RemoteConfiguration::Clock& Manager_RemoteConfiguration::clock() {
  static Clock c = [] { return std::chrono::system_clock::now(); };
  return c;
}

Config_RemoteConfiguration* Manager_RemoteConfiguration::configuration() {
  if (!configuration_) configuration_ = GetComponent<Config_RemoteConfiguration>();
  return configuration_.Get();
}

DepotInfo* Manager_RemoteConfiguration::depot() {
  if (auto* d = GetComponent<DepotInfo>()) return d;
  return gameObject()->GetComponentInChildren<DepotInfo>();
}

void Manager_RemoteConfiguration::Start() {
  configurationReceivedSucessful = false;
  secondAttempt = false;
  if (IsTimeToRefresh()) RequestConfigurationFile();
}

bool Manager_RemoteConfiguration::IsTimeToRefresh() {
  Config_RemoteConfiguration* config = configuration();
  if (!config) return false;
  const int period = config->refreshPeriod();
  const std::int64_t now = UtcTicks::FromTimePoint(clock()());
  const std::optional<std::int64_t> last = UtcTicks::ParseText(config->lastRefresh());
  // An unreadable time or one in the future (the clock was moved back) counts as due.
  const bool readable = last && *last <= now;
  // Converted to double before dividing, so 90 minutes count as 1.50 hours and not as 1.
  const double hours = readable ? static_cast<double>(now - *last) / static_cast<double>(UtcTicks::TICKS_PER_HOUR) : 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", hours);
  engine::Log::Warning("RemoteConfiguration. Hora local. Tenian que pasar como minimo " + std::to_string(period) +
                       " horas y han pasado " + (readable ? std::string(text) : std::string("?")) + " horas.");
  // Strictly more than the period: with 24, exactly 24.0 hours is not yet due. A period of 0 is
  // due as soon as the clock has moved past the stored time.
  return !readable || hours > static_cast<double>(period);
}

std::string Manager_RemoteConfiguration::ConfigFileName() const {
  std::string name = Config_RemoteConfiguration::CONFIG_FILENAME;
  if (engine().app().isDevelopmentBuild()) name += Config_RemoteConfiguration::CONFIG_FILENAME_DEBUG_SUFFIX;
  return name + Config_RemoteConfiguration::CONFIG_FILENAME_EXTENSION;
}

void Manager_RemoteConfiguration::RequestConfigurationFile() {
  Config_RemoteConfiguration* config = configuration();
  DepotInfo* holder = depot();
  bool sent = false;
  if (!config || !holder) {
    engine::Log::Error(std::string(LOAD_ERROR) + ": " + (config ? "DepotInfo" : "Config_RemoteConfiguration") +
                       " not found");
  } else if (DepotInfo::Result id = holder->Decrypt(); !id.ok()) {
    engine::Log::Error(std::string(LOAD_ERROR) + ": " + id.error);
  } else {
    sent = LoadJson(id.text, config->BUCKET_NAME.Get(), ConfigFileName(),
                    [this](const std::string& text) { return OnConfigurationFileReceived(text); });
    // Only the first attempt starts the wait, so there is at most one repeat; a request that was
    // never sent gets none.
    if (sent && !secondAttempt) StartRoutine(WaitAndCheckOneMoreTime(), "WaitAndCheckOneMoreTime");
  }
  // The refresh period falls back at once; the promotions only once it is known that no
  // file arrives, so a promotion chosen earlier (and maybe already acted on) stays meanwhile.
  if (config) config->setRefreshPeriod(Config_RemoteConfiguration::REFRESH_PERIOD_DEFAULT);
  // Nothing was sent, so no completion will come to call OnAttemptFailed; the fallback has to be
  // applied here.
  if (!sent) ApplyFallbackPromos();
}

bool Manager_RemoteConfiguration::LoadJson(const std::string& ID, const std::string& bucket, const std::string& file,
                                           std::function<std::string(const std::string&)> callback) {
  engine::Engine& e = engine();
  const std::string cognito = RemoteServices::Endpoint(e, RemoteServices::COGNITO);
  const std::string s3 = RemoteServices::Endpoint(e, RemoteServices::S3);
  if (cognito.empty() || s3.empty()) {
    // Warns only when at least one endpoint is set; with none at all it returns false silently.
    if (engine::net::NetService::Of(e).HasAnyEndpoint())
      engine::Log::Warning("Remote configuration file: no cognito or s3 address set; nothing is requested");
    return false;
  }
  engine::net::HttpClient& http = RemoteServices::Net(e).http();
  // Copied at send time because secondAttempt may change while the request is out. If the first
  // request fails after 70 s, the flag is already true but its copy is still false, so it does not
  // apply the fallback while the second one is pending.
  const bool wasSecond = secondAttempt;
  // The component can be destroyed before an answer comes. The callback from
  // RequestConfigurationFile holds a raw this, so both completions test self before they touch
  // anything.
  engine::Ref<Manager_RemoteConfiguration> self(this);
  engine::net::CognitoClient cognitoClient(http, cognito);
  // mutable lets the inner completion take callback by move; http is held by reference and must
  // outlive the credentials request.
  cognitoClient.GetCredentials(ID, [self, &http, s3, bucket, file, wasSecond, callback = std::move(callback)](engine::net::CognitoClient::CredentialsResult creds) mutable {
    if (!self) return;
    if (!creds.ok()) {
      self->OnAttemptFailed(wasSecond, creds.error);
      return;
    }
    engine::net::S3Client s3Client(http, s3, Config_RemoteConfiguration::REGION);
    s3Client.GetObject(bucket, file, creds.credentials,
                       [self, wasSecond, callback = std::move(callback)](engine::net::S3Client::ObjectResult object) {
                         if (!self) return;
                         if (!object.ok()) {
                           self->OnAttemptFailed(wasSecond, object.error);
                           return;
                         }
                         // Only a JSON object is a configuration file: a portal's page or a cut
                         // body must not count as received (the next start tries again).
                         const nlohmann::json j = engine::net::ParseJsonOrDiscard(object.body);
                         if (!j.is_object()) {
                           self->OnAttemptFailed(wasSecond, "the file is not a JSON object");
                           return;
                         }
                         callback(object.body);
                       });
  });
  return true;
}

// A first failure is only logged, since the timed second attempt is still to come. A failed second
// one applies the fallback unless the first answer arrived late and was accepted.
void Manager_RemoteConfiguration::OnAttemptFailed(bool wasSecond, const std::string& why) {
  engine::Log::Error(std::string(LOAD_ERROR) + ": " + why);
  if (wasSecond && !configurationReceivedSucessful) ApplyFallbackPromos();
}

engine::Routine Manager_RemoteConfiguration::WaitAndCheckOneMoreTime() {
  co_await engine::WaitForSeconds{SECOND_ATTEMPT_DELAY};
  if (!configurationReceivedSucessful) {
    engine::Log::Warning("RemoteConfig. Segunda comprobacion");
    // Set before the request: RequestConfigurationFile reads it to avoid another wait, and
    // LoadJson copies it to mark the attempt as the last.
    secondAttempt = true;
    RequestConfigurationFile();
  }
}

// Each key is parsed on its own, so one bad value falls back without blocking the others. With a
// null map the period and both promotions take their fallbacks.
std::string Manager_RemoteConfiguration::OnConfigurationFileReceived(const std::string& file) {
  Config_RemoteConfiguration* config = configuration();
  const nlohmann::json j = engine::net::ParseJsonOrDiscard(file);
  const nlohmann::json* map = j.is_object() ? &j : nullptr;
  const int period = ParseRefreshPeriod(map);
  if (config) config->setRefreshPeriod(period);
  ParsePromoMenuID(map);
  ParsePromoPauseID(map);
  ParseAdsOffsetTime(map);
  // From here on a waiting second attempt finds the flag set and sends nothing.
  configurationReceivedSucessful = true;
  engine::Log::Info("Archivo de configuración remoto actualizado y cargado correctamente");
  // The period counts from the arrival of a file; failed attempts leave the stored time as it was.
  if (config) config->setLastRefresh(UtcTicks::ToText(clock()()));
  return file;
}

void Manager_RemoteConfiguration::LoadFallbackConfiguration() {
  if (Config_RemoteConfiguration* config = configuration())
    config->setRefreshPeriod(Config_RemoteConfiguration::REFRESH_PERIOD_DEFAULT);
  ApplyFallbackPromos();
}

void Manager_RemoteConfiguration::ApplyFallbackPromos() {
  if (PromoTarget* promos = Promos()) {
    promos->SetPromoMenuID(Config_RemoteConfiguration::FALLBACK_PROMOS);
    promos->SetPromoPauseID(Config_RemoteConfiguration::FALLBACK_PROMOS);
  }
}

int Manager_RemoteConfiguration::ParseRefreshPeriod(const nlohmann::json* map) {
  std::string why;
  const nlohmann::json* v = IntegerAt(map, Config_RemoteConfiguration::KEY_REFRESH_PERIOD, why);
  if (!v) {
    engine::Log::Error("Error al parsear el parametro Config_RemoteConfiguration.KEY_REFRESH_PERIOD: " + why);
    return Config_RemoteConfiguration::REFRESH_PERIOD_DEFAULT;
  }
  // Clamped as a 64-bit value first: 4294967297 hours is the maximum, not 1.
  const std::int64_t hours = v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)
                                 ? INT64_MAX
                                 : v->get<std::int64_t>();
  // A negative period such as -5 becomes 0.
  return static_cast<int>(std::clamp<std::int64_t>(hours, 0, Config_RemoteConfiguration::REFRESH_PERIOD_MAX_VALUE));
}

// Out-of-range numbers take the fallback instead of being clamped, because a clamped ID would name
// a different promotion. The result is returned even when there is no PromoTarget to receive it.
int Manager_RemoteConfiguration::ParsePromo(const nlohmann::json* map, const char* key, bool menu) {
  std::string why;
  const nlohmann::json* v = IntegerAt(map, key, why);
  int id = Config_RemoteConfiguration::FALLBACK_PROMOS;
  bool inRange = false;
  if (v) {
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64 would turn into
    // -1 and pass as a 32-bit number.
    inRange = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                      : v->get<std::int64_t>() >= INT32_MIN && v->get<std::int64_t>() <= INT32_MAX;
    if (!inRange) why = "OverflowException: outside the 32-bit range";
  }
  if (inRange) {
    id = static_cast<int>(v->get<std::int64_t>());
  } else {
    engine::Log::Error("Error al parsear el parametro Config_RemoteConfiguration.KEY_PROMO: " + why);
  }
  if (PromoTarget* promos = Promos()) menu ? promos->SetPromoMenuID(id) : promos->SetPromoPauseID(id);
  return id;
}

int Manager_RemoteConfiguration::ParsePromoMenuID(const nlohmann::json* map) {
  return ParsePromo(map, Config_RemoteConfiguration::KEY_PROMO_MENU, true);
}

int Manager_RemoteConfiguration::ParsePromoPauseID(const nlohmann::json* map) {
  return ParsePromo(map, Config_RemoteConfiguration::KEY_PROMO_PAUSE, false);
}

void Manager_RemoteConfiguration::ParseAdsOffsetTime(const nlohmann::json* map) {
  // Looked up only: the value is not applied anywhere.
  if (!map || !map->contains(Config_RemoteConfiguration::KEY_ADS_OFFSET_TIME)) {
    engine::Log::Error(
        "Error al parsear el parametro Config_RemoteConfiguration.FALLBACK_ADS_OFFSET_TIME: KeyNotFoundException: no "
        "key adsTime");
  }
}

}  // namespace tarmac
