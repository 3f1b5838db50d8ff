/*
 * Builds the store link and picture name of each promoted title from the title profile. Waking
 * copies the sibling identifiers first and fills both tables afterwards, because the table builder
 * reads those copied fields; the two lookups only read the finished tables. Without a profile the
 * tables are still filled, so picture names are found even then.
 */
#include "menus/config_cross_promotion.h"

#include <cctype>

#include "game_base/title_settings_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

namespace {

const char* PictureOf(Promo p) {
  switch (p) {
    case Promo::Orvik_1: return "Promo_Orvik";
    case Promo::Orvik_2: return "Promo_Orvik2";
    case Promo::Talus_1: return "Promo_Talus";
    case Promo::Talus_2: return "Promo_Talus2";
    case Promo::Merrow_1: return "Promo_Merrow";
    case Promo::Quint_1: return "Promo_Quint";
    case Promo::None: break;
  }
  return "";
}

// A store search term in a link: a name such as "Tarmac Works" keeps its blank as %20.
std::string QueryEscaped(const std::string& text) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up are valid for isalnum and c >> 4 stays within 0 to 15.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // One byte becomes a percent sign and two hex digits, high half first: 0x2F gives %2F, and a
      // two-byte UTF-8 letter gives two such groups.
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

}  // namespace

void Config_CrossPromotion::Awake() {
  const TitleSettings* title = TitleSettingsService::Find(engine());
  if (!title) {
    engine::Log::Warning("Cross promotion: no title profile, promo links have no store identifiers");
    BuildTables("");
    return;
  }
  const TitleSettings::CrossPromotion& p = title->crossPromotion;
  ID_ORVIK_GOOGLEPLAY = p.idOrvikGooglePlay;
  ID_TALUS_GOOGLEPLAY = p.idTalusGooglePlay;
  ID_MERROW_GOOGLEPLAY = p.idMerrowGooglePlay;
  ID_QUINT_GOOGLEPLAY = p.idQuintGooglePlay;
  GOOGLE_PLAY_DEVELOPER_URL = std::string(GOOGLE_PLAY_DEVELOPER_URL_PREFIX) + QueryEscaped(p.publisherName);
  BuildTables(title->analytics.bundleIdentifier);
}

void Config_CrossPromotion::BuildTables(const std::string& bundleIdentifier) {
  // The referrer's inner = and & are written as %3D and %26, so they stay part of one parameter's
  // value instead of splitting the link.
  campaingID = std::string(REFERRER_1) + bundleIdentifier + REFERRER_2;
  const std::map<Promo, const std::string*> storeIds = {
      {Promo::Orvik_1, &ID_ORVIK_GOOGLEPLAY}, {Promo::Orvik_2, &ID_ORVIK_GOOGLEPLAY},
      {Promo::Talus_1, &ID_TALUS_GOOGLEPLAY}, {Promo::Talus_2, &ID_TALUS_GOOGLEPLAY},
      {Promo::Merrow_1, &ID_MERROW_GOOGLEPLAY}, {Promo::Quint_1, &ID_QUINT_GOOGLEPLAY}};
  // Cleared first, so that a repeated call keeps no entry from the previous one.
  urlByPromo.clear();
  spriteNameByPromo.clear();
  for (const auto& [promo, id] : storeIds) {
    urlByPromo[promo] = GOOGLE_PLAY_URL_PREFIX + *id + campaingID;
    spriteNameByPromo[promo] = PictureOf(promo);
  }
}

std::string Config_CrossPromotion::GetURLOfPromo(Promo promo) const {
  auto it = urlByPromo.find(promo);
  return it == urlByPromo.end() ? std::string() : it->second;
}

std::string Config_CrossPromotion::GetSpriteNameOfPromo(Promo promo) const {
  auto it = spriteNameByPromo.find(promo);
  return it == spriteNameByPromo.end() ? std::string() : it->second;
}

}  // namespace tarmac
