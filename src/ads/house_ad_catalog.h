#pragma once
#include <vector>

#include "game_base/title_settings.h"
#include "platform/ads/house_ad.h"

namespace tarmac {

// The sibling titles the stand-in networks advertise: those of the running title's
// cross-promotion with a store id, the running title itself left out.
class HouseAdCatalog {
 public:
  static std::vector<engine::HouseAd> ForTitle(const TitleSettings& title);
};

}  // namespace tarmac
