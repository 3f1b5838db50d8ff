#pragma once
#include "game_base/upward_link.h"

namespace tarmac {

// Where the remote configuration hands the promoted titles it has chosen for the main
// menu and the pause screen (a promo id, -1 for none). The cross-promotion manager is
// the one implementation; the remote configuration sits below it.
class PromoTarget : public UpwardLink<PromoTarget> {
 public:
  virtual void SetPromoMenuID(int id) = 0;
  virtual void SetPromoPauseID(int id) = 0;

 protected:
  ~PromoTarget() = default;
};

}  // namespace tarmac
