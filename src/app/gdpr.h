#pragma once
#include <string>

#include "game_base/consent.h"
#include "game_base/manager_player_settings.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/screen_image.h"
#include "platform/ui/screen_text.h"

namespace engine {
class Engine;
}

namespace tarmac {

// The consent screen of the start scene: the product name, the flag of the interface
// language with a button that cycles it, the terms and privacy pages, accept and quit.
// Acceptance is kept in the plain store under "gdpr"; once it is there the screen
// closes itself as soon as it is created, and closing it loads the main menu.
//
// The screen is built from the engine's own screen elements. Its root is the object two
// levels above this component; that root is what closing removes.
class GDPR : public engine::Component {
 public:
  using Language = Manager_PlayerSettings::Language;

  static constexpr const char* KEY_GDPR = Consent::KEY_GDPR;
  static constexpr int GDPR_ACCEPTED = Consent::GDPR_ACCEPTED;

  // Set in the scene.
  engine::Ref<engine::ScreenImage> spFlags;
  engine::Ref<engine::ScreenText> lbTitle;
  std::string spSpanish;
  std::string spEnglish;
  std::string spPortuguese;
  // The pages' addresses; the title's profile fills them when the scene leaves them empty.
  std::string termsUrl;
  std::string privacyUrl;

  Language currentLanguage = Language::English;

  // The consent state lives in Consent, where the modules below this screen read it.
  static inline engine::Event<>& GDPRAccepted = Consent::GDPRAccepted;
  static bool isGDPRAccepted() { return Consent::isGDPRAccepted(); }
  static bool isGDPRAccepted(engine::Engine& engine) { return Consent::isGDPRAccepted(engine); }

  // Button actions.
  void AcceptGDPR();
  void CloseApp();
  void OpenTerms();
  void OpenPrivacy();
  void ChangeLanguage();

  void CloseGDPR();
  void UpdateFlag();

  void Awake() override;
  void Start() override;

 private:
  void OpenPage(const std::string& url, const char* what);

  bool acceptedEarlier_ = false;
  bool closed_ = false;
};

}  // namespace tarmac
