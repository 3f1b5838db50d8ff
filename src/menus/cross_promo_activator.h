#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace tarmac {

// Opens the promotion pop-up when remote configuration enables it: once per run, or
// every time this opener is enabled (its screen shown) with "constantly show".
class CrossPromoActivator : public engine::Component {
 public:
  engine::Ref<engine::GameObject> CrossPromoPopUp;
  bool ShownInActive = false;
  bool Remote = false;
  bool remoteConstantly = false;

  // Shown in this run by any opener. Kept by the cross-promotion manager, which lives
  // exactly one run; a static stands in when there is none.
  bool AlreadyShownInSession() const;
  void SetAlreadyShownInSession(bool shown);

  void Show(bool isShown);
  void CloseCrossPromo() { Show(false); }

  void OnEnable() override { ShownInActive = false; }
  void LateUpdate() override;
};

}  // namespace tarmac
