/*
 * Gives a promo card its configured picture at start and passes a tap on to the cross promotion
 * manager.
 */
#include "menus/promo_card.h"

#include "menus/manager_cross_promotion.h"
#include "platform/core/log.h"

namespace tarmac {

void PromoCard::Start() {
  Manager_CrossPromotion* m = Manager_CrossPromotion::instance();
  Config_CrossPromotion* config = m ? m->configuration() : nullptr;
  // A picture set in the scene wins; otherwise the card's own sprite is used.
  if (!picture) picture = GetComponent<engine::UISprite>();
  if (picture && config && !config->GetSpriteNameOfPromo(promo).empty())
    picture->SetSprite(config->GetSpriteNameOfPromo(promo));
}

void PromoCard::Open() {
  if (Manager_CrossPromotion* m = Manager_CrossPromotion::instance())
    m->LaunchPromo(promo);
  else
    engine::Log::Warning("Modulo Cross Promotion no encontrado");
}

}  // namespace tarmac
