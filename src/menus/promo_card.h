#pragma once
#include "menus/promo.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

// One sibling title in a "more games" list: shows the title's picture and opens its
// store page (with this title's referrer) when tapped. Unlike the promo panels it is
// always there, so following it changes nothing stored.
class PromoCard : public engine::Component {
 public:
  Promo promo = Promo::None;
  engine::Ref<engine::UISprite> picture;

  void Open();
  void Start() override;
};

}  // namespace tarmac
