#pragma once
#include <map>
#include <string>

#include "menus/promo.h"
#include "platform/core/component.h"

namespace tarmac {

// The link and picture of every promoted title. The sibling store identifiers and the
// publisher's store name come from the title profile (crossPromotion section); the
// referrer names this title by its store identifier.
class Config_CrossPromotion : public engine::Component {
 public:
  static constexpr const char* GOOGLE_PLAY_URL_PREFIX = "market://details?id=";
  static constexpr const char* REFERRER_1 = "&referrer=utm_source%3D";
  static constexpr const char* REFERRER_2 = "%26utm_campaign%3DInhouse";
  static constexpr const char* GOOGLE_PLAY_DEVELOPER_URL_PREFIX = "market://search?q=pub:";

  // Settings of the title profile, copied when the component wakes.
  std::string ID_ORVIK_GOOGLEPLAY;
  std::string ID_TALUS_GOOGLEPLAY;
  std::string ID_MERROW_GOOGLEPLAY;
  std::string ID_QUINT_GOOGLEPLAY;
  std::string GOOGLE_PLAY_DEVELOPER_URL;

  std::string campaingID;
  std::map<Promo, std::string> urlByPromo;
  std::map<Promo, std::string> spriteNameByPromo;

  // Empty for a promo without an entry (None, or an id that is no member).
  std::string GetURLOfPromo(Promo promo) const;
  std::string GetSpriteNameOfPromo(Promo promo) const;

  void Awake() override;

  // Fills the tables from the identifiers above and this title's store identifier.
  void BuildTables(const std::string& bundleIdentifier);
};

}  // namespace tarmac
