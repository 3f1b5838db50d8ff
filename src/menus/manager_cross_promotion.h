#pragma once
#include "game_base/cross_promo_remote_values.h"
#include "game_base/lazy_component.h"
#include "game_base/promo_target.h"
#include "game_base/remote_popup_target.h"
#include "game_base/singleton.h"
#include "menus/config_cross_promotion.h"
#include "menus/data_cross_promotion.h"
#include "menus/promo.h"
#include "platform/core/event.h"

namespace tarmac {

// Keeps the promo that remote configuration chose for the main menu and for the pause
// screen, tells the promo panels when either changes, and opens the store pages. Also
// holds the promotion pop-up's remote values for this run.
class Manager_CrossPromotion : public Singleton<Manager_CrossPromotion>,
                               public PromoTarget,
                               public RemotePopupTarget {
 public:
  engine::Event<> OnPromoIDChange;

  Config_CrossPromotion* configuration() { return configuration_.Get(*this); }
  Data_CrossPromotion* data() { return data_.Get(*this); }

  int GetPromoMenu();
  int GetPromoPause();
  // An id that names no title (0, 5 to 7, ...) is kept as -1 with a warning.
  void SetPromoMenuID(int ID) override;
  void SetPromoPauseID(int ID) override;
  void LaunchPromo(Promo promo);
  void LaunchMoreGames();

  // The pop-up's values as the remote-config service last delivered them.
  const CrossPromoRemoteValues& remotePopup() const { return remotePopup_; }
  void SetCrossPromoRemoteValues(const CrossPromoRemoteValues& values) override;
  // The pop-up has opened in this run (the openers' once-per-run flag, never stored).
  bool popupShownInSession = false;

 private:
  static int Checked(int ID, const char* place);

  LazyComponent<Config_CrossPromotion> configuration_;
  LazyComponent<Data_CrossPromotion> data_;
  CrossPromoRemoteValues remotePopup_;
};

}  // namespace tarmac
