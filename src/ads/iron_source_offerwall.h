#pragma once
#include <string>

#include "platform/core/component.h"

namespace tarmac {

class IronSource_Controller;

// The mediation network's offerwall, for a button of the interface. Nothing in the game
// subscribes it, so its handlers stay idle.
class IronSource_Offerwall : public engine::Component {
 public:
  void Init();
  void ShowOfferwallButtonClicked();

  void OnOfferwallOpened();
  void OnOfferwallClosed();
  void OnOfferwallShowFailed(int code, const std::string& description);
  void OnOfferwallAdCredited(int credits, int totalCredits);
  void OnGetOfferwallCreditsFailed(int code, const std::string& description);
  void OnOfferwallAvailable(bool available);
};

}  // namespace tarmac
