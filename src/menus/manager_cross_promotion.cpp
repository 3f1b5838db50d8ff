/*
 * Holds which promo each place shows and opens the matching store pages. Ids from remote
 * configuration are checked, stored in the data component and announced through one event shared
 * by both places. Links come from the configuration component and go through LinkOpener.
 */
#include "menus/manager_cross_promotion.h"

#include <string>

#include "menus/link_opener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

namespace {

// Remote configuration sits below the menus: it reaches this manager through these.
const bool TARGETS_INSTALLED = [] {
  // Installed during static initialisation, before a manager need exist; each finder asks for the
  // instance only when it is called.
  PromoTarget::SetFinder([]() -> PromoTarget* { return Manager_CrossPromotion::instance(); });
  RemotePopupTarget::SetFinder([]() -> RemotePopupTarget* { return Manager_CrossPromotion::instance(); });
  return true;
}();

}  // namespace

// Gives -1, the value for no promo, when the data component is absent as well.
int Manager_CrossPromotion::GetPromoMenu() {
  Data_CrossPromotion* d = data();
  return d ? d->promoMenuID() : -1;
}

int Manager_CrossPromotion::GetPromoPause() {
  Data_CrossPromotion* d = data();
  return d ? d->promoPauseID() : -1;
}

int Manager_CrossPromotion::Checked(int ID, const char* place) {
  // -1 passes without a warning because it is the valid way to clear a place.
  if (ID == -1 || IsPromoTitle(ID)) return ID;
  engine::Log::Warning("Cross promotion: " + std::to_string(ID) + " names no promoted title; the " + place +
                       " shows no promo");
  return -1;
}

void Manager_CrossPromotion::SetPromoMenuID(int ID) {
  Data_CrossPromotion* d = data();
  if (!d) {
    engine::Log::Error("Manager_CrossPromotion has no Data_CrossPromotion on its object", gameObject());
    return;
  }
  ID = Checked(ID, "main menu");
  // Compared after the check: an invalid id such as 5 becomes -1, and if -1 is already stored no
  // event is raised.
  if (ID == d->promoMenuID()) return;
  d->promoMenuID(ID);
  OnPromoIDChange.Raise();
}

void Manager_CrossPromotion::SetPromoPauseID(int ID) {
  Data_CrossPromotion* d = data();
  if (!d) {
    engine::Log::Error("Manager_CrossPromotion has no Data_CrossPromotion on its object", gameObject());
    return;
  }
  ID = Checked(ID, "pause screen");
  if (ID == d->promoPauseID()) return;
  // Stored before the event, so that a listener reading the id gets the new one.
  d->promoPauseID(ID);
  OnPromoIDChange.Raise();
}

void Manager_CrossPromotion::LaunchPromo(Promo promo) {
  Config_CrossPromotion* c = configuration();
  // Without a configuration the link is empty, which LinkOpener logs under the given name and does
  // not open.
  LinkOpener::Open(engine(), c ? c->GetURLOfPromo(promo) : std::string(), "Cross promotion");
}

void Manager_CrossPromotion::LaunchMoreGames() {
  Config_CrossPromotion* c = configuration();
  LinkOpener::Open(engine(), c ? c->GOOGLE_PLAY_DEVELOPER_URL : std::string(), "More games");
}

void Manager_CrossPromotion::SetCrossPromoRemoteValues(const CrossPromoRemoteValues& values) {
  remotePopup_ = values;
}

}  // namespace tarmac
