/*
 * Decides on each late update whether the promotion pop-up has to open, from the manager's remote
 * values and two flags: one for this opener, cleared whenever it is enabled, and one for the whole
 * run.
 */
#include "menus/cross_promo_activator.h"

#include "menus/manager_cross_promotion.h"

namespace tarmac {

namespace {
bool shownWithoutManager = false;
}

bool CrossPromoActivator::AlreadyShownInSession() const {
  const Manager_CrossPromotion* m = Manager_CrossPromotion::instance();
  return m ? m->popupShownInSession : shownWithoutManager;
}

void CrossPromoActivator::SetAlreadyShownInSession(bool shown) {
  if (Manager_CrossPromotion* m = Manager_CrossPromotion::instance())
    m->popupShownInSession = shown;
  else
    shownWithoutManager = shown;
}

void CrossPromoActivator::LateUpdate() {
  const Manager_CrossPromotion* m = Manager_CrossPromotion::instance();
  const CrossPromoRemoteValues values = m ? m->remotePopup() : CrossPromoRemoteValues{};
  remoteConstantly = values.crosspromo_constantly_show;
  Remote = values.crosspromo_enabled;
  if (!Remote) return;
  if (AlreadyShownInSession() && !remoteConstantly) return;
  // With "constantly show" on, the session flag no longer stops the opener; this flag alone keeps
  // a closed pop-up from reopening on the next frame.
  if (ShownInActive) return;
  Show(true);
  ShownInActive = true;
  SetAlreadyShownInSession(true);
}

void CrossPromoActivator::Show(bool isShown) {
  if (CrossPromoPopUp && CrossPromoPopUp->activeSelf() != isShown) CrossPromoPopUp->SetActive(isShown);
}

}  // namespace tarmac
