#pragma once
#include <cstdint>

#include "menus/promo.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_sprite.h"

namespace tarmac {

// One promo panel (main menu or pause screen): shows the picture of the promo chosen
// for its place until the player has followed it; a tap opens the title's store page.
class GUI_CrossPromotion : public engine::Component {
 public:
  enum class PromoLocation : std::int32_t { PROMO_MENU = 0, PROMO_PAUSE = 1 };

  PromoLocation promoLocation = PromoLocation::PROMO_MENU;
  Promo selectedPromo = Promo::None;
  engine::Ref<engine::UIPanel> pnPromo;
  engine::Ref<engine::UISprite> spPromoImage;

  void RefreshPromo();
  void ShowPromo();
  void ShowMoreGames();

  void Start() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

}  // namespace tarmac
