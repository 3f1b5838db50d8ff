#pragma once
#include "platform/core/component.h"

namespace tarmac {

// The main menu's stored flag, on the menu manager's object. Nothing reads it yet: it
// is kept for a screen that shows the privacy policy once.
class Data_MainMenu : public engine::Component {
 public:
  static constexpr const char* KEY_POLICY_VIEWED = "keyPolicyViewed";

  bool policyViewed();
  void policyViewed(bool value);
};

}  // namespace tarmac
