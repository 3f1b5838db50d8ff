#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"

namespace tarmac {

// The menu screen: the main panel (drive, rate us) and the game-mode panel (free,
// traffic, checkpoint, back). The back key leads from the mode panel to the main panel
// and from the main panel to a quit question.
class GUI_MainMenu : public engine::Component {
 public:
  engine::Ref<engine::UIPanel> pnMainMenu;
  engine::Ref<engine::UIPanel> pnGameMode;
  engine::Ref<engine::UIButton> btRateUs;
  engine::Ref<engine::UILabel> lbGameTitle;

  void ShowMainMenu();
  void ShowGameMode();
  void RegisterExitAndroidBackButton();
  void ShowExitConfirmationNotification();
  void BtFreeMode();
  void BtTrafficMode();
  void BtCheckpointMode();
  void ShowRateUs();
  void NoRateUs();
  void YesRateUs();

  void Awake() override;
  void Start() override;

 private:
  std::string Localized(const char* key);
};

}  // namespace tarmac
