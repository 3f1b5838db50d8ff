#pragma once
#include "game_base/cross_promo_remote_values.h"
#include "game_base/upward_link.h"

namespace tarmac {

// Where the remote-config service hands the promotion pop-up's values each time it has
// parsed a record (the five crosspromo_* keys, each with its own fallback). The
// cross-promotion manager is the one implementation; the pop-up reads from it.
class RemotePopupTarget : public UpwardLink<RemotePopupTarget> {
 public:
  virtual void SetCrossPromoRemoteValues(const CrossPromoRemoteValues& values) = 0;

 protected:
  ~RemotePopupTarget() = default;
};

}  // namespace tarmac
