#pragma once
#include <string>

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

  static constexpr const char* KEY_GDPR = "gdpr";
  static constexpr int GDPR_ACCEPTED = 1;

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

  // Raised once, when the player accepts in this run.
  static engine::Event<> GDPRAccepted;
  // Consent given in this run or an earlier one. Right from the start of a run: until
  // the consent screen has decided, it is read from the store, so components that are
  // created before the screen (or test it in their Awake) get the same answer.
  static bool isGDPRAccepted();
  static bool isGDPRAccepted(engine::Engine& engine);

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
  static void SetAccepted(engine::Engine& engine, bool accepted);
  void OpenPage(const std::string& url, const char* what);

  bool acceptedEarlier_ = false;
  bool closed_ = false;
};

}  // namespace tarmac
