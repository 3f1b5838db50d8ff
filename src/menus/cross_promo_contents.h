#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

// The promotion pop-up's content: the remote text in both labels, the picture chosen by
// the remote image id, and the action button that opens the remote link.
class CrossPromoContents : public engine::Component {
 public:
  // Longer remote texts are cut (with an ellipsis) before they reach the labels.
  static constexpr std::size_t MAX_DESCRIPTION_BYTES = 280;

  std::vector<std::string> Images;
  engine::Ref<engine::UILabel> PopupHeaderLabel;
  engine::Ref<engine::UILabel> PromoLabel;
  engine::Ref<engine::UISprite> PromoImage;

  void ClickButton();
  void OnEnable() override;

  // The remote text as the labels show it: control characters but line breaks become
  // blanks, and the text is cut at a character boundary.
  static std::string Displayable(const std::string& text);
};

}  // namespace tarmac
