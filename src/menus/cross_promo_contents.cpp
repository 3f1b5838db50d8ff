/*
 * Fills the promotion pop-up from the manager's remote values each time it is enabled, and opens
 * the remote link on a click. Both steps read the values afresh; with no manager they get
 * default-constructed ones.
 */
#include "menus/cross_promo_contents.h"

#include "menus/link_opener.h"
#include "menus/manager_cross_promotion.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

namespace {

CrossPromoRemoteValues Values() {
  const Manager_CrossPromotion* m = Manager_CrossPromotion::instance();
  return m ? m->remotePopup() : CrossPromoRemoteValues{};
}

}  // namespace

std::string CrossPromoContents::Displayable(const std::string& text) {
  std::string out;
  out.reserve(std::min(text.size(), MAX_DESCRIPTION_BYTES));
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Bytes of multi-byte UTF-8 characters are 0x80 or above, so they pass unchanged; a tab, 0x09,
    // turns into a blank.
    out += (u < 0x20 && c != '\n') || u == 0x7f ? ' ' : c;
  }
  if (out.size() <= MAX_DESCRIPTION_BYTES) return out;
  std::size_t cut = MAX_DESCRIPTION_BYTES;
  // Never split a UTF-8 sequence: back up to the first byte of the cut character.
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  // The three bytes are the UTF-8 ellipsis and come on top of the limit, so a cut text has at most
  // 283 bytes.
  return out.substr(0, cut) + "\xE2\x80\xA6";
}

void CrossPromoContents::OnEnable() {
  const CrossPromoRemoteValues values = Values();
  if (!values.crosspromo_enabled) return;
  if (values.crosspromo_description.empty()) engine::Log::Warning("Promotion pop-up: the remote text is empty");
  const std::string text = Displayable(values.crosspromo_description);
  if (PopupHeaderLabel) PopupHeaderLabel->SetText(text);
  if (PromoLabel) PromoLabel->SetText(text);
  const int id = values.crosspromo_image_id;
  // With three pictures the ids 0 to 2 are accepted; 3 or -1 leaves the sprite untouched.
  if (id >= 0 && static_cast<std::size_t>(id) < Images.size()) {
    if (PromoImage) PromoImage->SetSprite(Images[static_cast<std::size_t>(id)]);
  } else {
    engine::Log::Warning("Promotion pop-up: picture " + std::to_string(id) + " is not in its list of " +
                         std::to_string(Images.size()) + "; the scene's picture stays");
  }
}

void CrossPromoContents::ClickButton() {
  const CrossPromoRemoteValues values = Values();
  if (!values.crosspromo_enabled) return;
  LinkOpener::Open(engine(), values.crosspromo_link, "Promotion pop-up");
}

}  // namespace tarmac
