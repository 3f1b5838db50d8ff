/*
 * Shows or hides the promo panel of one place and acts on its clicks. A refresh reads the place's
 * stored id and launched flag through the manager and keeps the choice in selectedPromo; a click
 * launches that choice, marks it as followed and refreshes again, which hides the panel. The
 * manager's id-change event runs the same refresh, so the panel follows the stored id.
 */
#include "menus/gui_cross_promotion.h"

#include "menus/manager_cross_promotion.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace tarmac {

namespace {

void SetShown(engine::UIPanel* panel, bool shown) {
  if (panel && panel->gameObject()->activeSelf() != shown) panel->gameObject()->SetActive(shown);
}

}  // namespace

void GUI_CrossPromotion::Start() {
  if (Manager_CrossPromotion* m = Manager_CrossPromotion::instance()) {
    m->OnPromoIDChange.Add([this] { RefreshPromo(); }, this);
    subscribed_ = true;
  }
  // Refreshed at once, since an id may have been stored before this panel subscribed.
  RefreshPromo();
}

void GUI_CrossPromotion::OnDestroy() {
  if (!subscribed_) return;
  // The callback captures this, so it has to be removed before the object goes; the manager may
  // already be gone by then.
  if (Manager_CrossPromotion* m = Manager_CrossPromotion::instance()) m->OnPromoIDChange.RemoveOwner(this);
  subscribed_ = false;
}

void GUI_CrossPromotion::RefreshPromo() {
  selectedPromo = Promo::None;
  Manager_CrossPromotion* m = Manager_CrossPromotion::instance();
  Data_CrossPromotion* data = m ? m->data() : nullptr;
  // These defaults mean nothing to show: without data, or with another location, the panel is
  // hidden.
  bool launched = true;
  int id = -1;
  if (data && promoLocation == PromoLocation::PROMO_PAUSE) {
    launched = data->isPromoPauseAlreadyLaunched();
    id = data->promoPauseID();
  } else if (data && promoLocation == PromoLocation::PROMO_MENU) {
    launched = data->isPromoMenuAlreadyLaunched();
    id = data->promoMenuID();
  }
  // A stored id that names no title (written by an older build or by hand) shows nothing.
  if (id != -1 && !IsPromoTitle(id)) id = -1;
  selectedPromo = static_cast<Promo>(id);
  if (launched || id == -1) {
    SetShown(pnPromo.Get(), false);
    return;
  }
  // m cannot be null here: launched is false only when data was found, and that needs a manager.
  const std::string picture = m->configuration() ? m->configuration()->GetSpriteNameOfPromo(selectedPromo) : "";
  if (spPromoImage) {
    const engine::UIAtlas* atlas = engine::UISystem::Of(engine()).atlas();
    if (picture.empty() || (atlas && !atlas->Find(picture))) {
      engine::Log::Warning("Promo panel: no picture \"" + picture + "\" in the atlas; the panel stays hidden");
      SetShown(pnPromo.Get(), false);
      return;
    }
    spPromoImage->SetSprite(picture);
  }
  SetShown(pnPromo.Get(), true);
}

void GUI_CrossPromotion::ShowPromo() {
  Manager_CrossPromotion* m = Manager_CrossPromotion::instance();
  if (!m || !m->data()) {
    engine::Log::Warning("Modulo Cross Promotion no encontrado");
    return;
  }
  if (selectedPromo == Promo::None) return;
  m->LaunchPromo(selectedPromo);
  if (promoLocation == PromoLocation::PROMO_PAUSE)
    m->data()->MarkPromoPauseLaunched();
  else
    m->data()->MarkPromoMenuLaunched();
  RefreshPromo();
}

void GUI_CrossPromotion::ShowMoreGames() {
  if (Manager_CrossPromotion* m = Manager_CrossPromotion::instance())
    m->LaunchMoreGames();
  else
    engine::Log::Warning("Modulo Cross Promotion no encontrado");
}

}  // namespace tarmac
