#include "app/gdpr.h"

#include "app/manager_scenario_loader.h"
#include "game_base/title_settings_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "remote/manager_analytics.h"

namespace tarmac {

using engine::Log;

namespace {

constexpr int LANGUAGE_COUNT = 3;

}  // namespace

void GDPR::Awake() {
  // Decided as early as the screen can: anything that asks later in this run gets the
  // stored answer, and a later start closes the screen without raising the event.
  acceptedEarlier_ = Consent::StoredAcceptance(engine());
  Consent::SetAccepted(engine(), acceptedEarlier_);
  if (const TitleSettings* title = TitleSettingsService::Find(engine())) {
    if (termsUrl.empty()) termsUrl = title->consent.termsUrl;
    if (privacyUrl.empty()) privacyUrl = title->consent.privacyUrl;
  }
}

void GDPR::Start() {
  // In Start rather than Awake: by now every manager of the start scene has woken and
  // the analytics configuration holds the running title's name.
  Manager_Analytics* analytics = Manager_Analytics::instance();
  Config_Analytics* config = analytics ? analytics->configuration() : nullptr;
  if (lbTitle && config)
    lbTitle->SetText(config->productName);
  else if (!config)
    Log::Warning("Consent screen: no analytics configuration, the product name is not shown", gameObject());

  if (Manager_PlayerSettings* settings = Manager_PlayerSettings::instance())
    currentLanguage = settings->GetLanguage();
  else
    Log::Warning("Modulo Player Settings no encontrado");
  UpdateFlag();

  if (acceptedEarlier_) CloseGDPR();
}

void GDPR::AcceptGDPR() {
  if (isGDPRAccepted(engine())) return;
  engine::Preferences::Of(engine()).plain().SetInt(KEY_GDPR, GDPR_ACCEPTED);
  Consent::SetAccepted(engine(), true);
  if (GDPRAccepted.HasHandlers()) GDPRAccepted.Raise();
  CloseGDPR();
}

void GDPR::CloseGDPR() {
  if (closed_) return;
  closed_ = true;
  if (Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance())
    loader->LoadMenuScene(true);
  else
    Log::Error("Consent screen closed without Manager_ScenarioLoader: the menu cannot be loaded", gameObject());

  engine::Transform* root = &transform();
  int levels = 0;
  for (; levels < 2 && root->parent(); ++levels) root = root->parent();
  if (levels < 2) Log::Warning("Consent screen is not two levels below its root; removing its top object", gameObject());
  engine().Destroy(root->gameObject());
}

void GDPR::CloseApp() { engine().app().Quit(); }

void GDPR::OpenTerms() { OpenPage(termsUrl, "terms"); }

void GDPR::OpenPrivacy() { OpenPage(privacyUrl, "privacy"); }

void GDPR::OpenPage(const std::string& url, const char* what) {
  if (url.empty()) {
    Log::Warning(std::string("Consent screen: no address for the ") + what + " page", gameObject());
    return;
  }
  // The application refuses anything but http, https and market links.
  engine().app().OpenURL(url);
}

void GDPR::ChangeLanguage() {
  int current = static_cast<int>(currentLanguage);
  currentLanguage = static_cast<Language>(current < LANGUAGE_COUNT - 1 ? current + 1 : 0);
  if (Manager_PlayerSettings* settings = Manager_PlayerSettings::instance())
    settings->SetLanguage(currentLanguage);
  else
    Log::Warning("Modulo Player Settings no encontrado");
  UpdateFlag();
}

void GDPR::UpdateFlag() {
  if (!spFlags) return;
  switch (currentLanguage) {
    case Language::English:
      spFlags->SetSprite(spEnglish);
      break;
    case Language::Spanish:
      spFlags->SetSprite(spSpanish);
      break;
    case Language::Portuguese:
      spFlags->SetSprite(spPortuguese);
      break;
  }
}

}  // namespace tarmac
