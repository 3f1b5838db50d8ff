/*
 * Turns the running title's cross-promotion ids into house ads, each with a name, a store link and
 * a promo name such as Promo_Orvik.
 */
#include "ads/house_ad_catalog.h"

#include <string>

namespace tarmac {

std::vector<engine::HouseAd> HouseAdCatalog::ForTitle(const TitleSettings& title) {
  struct Sibling {
    const char* name;
    // Refers into the title settings, so a Sibling is only good while they live.
    const std::string& id;
  };
  const TitleSettings::CrossPromotion& promo = title.crossPromotion;
  const Sibling siblings[] = {{"Orvik", promo.idOrvikGooglePlay},
                              {"Talus", promo.idTalusGooglePlay},
                              {"Merrow", promo.idMerrowGooglePlay},
                              {"Quint", promo.idQuintGooglePlay}};
  std::vector<engine::HouseAd> ads;
  for (const Sibling& s : siblings) {
    // Without an id there is no store page to link to.
    if (s.id.empty() || s.id == title.analytics.bundleIdentifier) continue;
    ads.push_back({s.name, "market://details?id=" + s.id, std::string("Promo_") + s.name});
  }
  return ads;
}

}  // namespace tarmac
