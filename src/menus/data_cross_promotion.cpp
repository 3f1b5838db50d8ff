/*
 * Stores for each place the current promo id, a launched flag and the id that was followed. Menu
 * and pause share the two helpers that write an id and mark it launched, and differ only in the
 * keys they pass. Marking copies the current id, so the id has to be stored before the player
 * follows it.
 */
#include "menus/data_cross_promotion.h"

#include "platform/core/engine.h"
#include "platform/storage/preferences.h"

namespace tarmac {

namespace {

engine::ScrambledPreferenceStore& Store(engine::Engine& e) { return engine::Preferences::Of(e).scrambled(); }

}  // namespace

int Data_CrossPromotion::promoMenuID() { return Store(engine()).GetInt(KEY_PROMO_MENU, -1); }
void Data_CrossPromotion::promoMenuID(int id) { WriteID(KEY_PROMO_MENU, KEY_PROMO_MENU_LAUNCHED, KEY_PROMO_MENU_LAUNCHED_ID, id); }
int Data_CrossPromotion::promoPauseID() { return Store(engine()).GetInt(KEY_PROMO_PAUSE, -1); }
void Data_CrossPromotion::promoPauseID(int id) { WriteID(KEY_PROMO_PAUSE, KEY_PROMO_PAUSE_LAUNCHED, KEY_PROMO_PAUSE_LAUNCHED_ID, id); }

bool Data_CrossPromotion::isPromoMenuAlreadyLaunched() { return Store(engine()).GetBool(KEY_PROMO_MENU_LAUNCHED, false); }
void Data_CrossPromotion::isPromoMenuAlreadyLaunched(bool v) { Store(engine()).SetBool(KEY_PROMO_MENU_LAUNCHED, v); }
bool Data_CrossPromotion::isPromoPauseAlreadyLaunched() {
  return Store(engine()).GetBool(KEY_PROMO_PAUSE_LAUNCHED, false);
}
void Data_CrossPromotion::isPromoPauseAlreadyLaunched(bool v) { Store(engine()).SetBool(KEY_PROMO_PAUSE_LAUNCHED, v); }

void Data_CrossPromotion::MarkPromoMenuLaunched() {
  MarkLaunched(KEY_PROMO_MENU, KEY_PROMO_MENU_LAUNCHED, KEY_PROMO_MENU_LAUNCHED_ID);
}
void Data_CrossPromotion::MarkPromoPauseLaunched() {
  MarkLaunched(KEY_PROMO_PAUSE, KEY_PROMO_PAUSE_LAUNCHED, KEY_PROMO_PAUSE_LAUNCHED_ID);
}

void Data_CrossPromotion::MarkLaunched(const char* key, const char* launchedKey, const char* launchedIdKey) {
  engine::ScrambledPreferenceStore& store = Store(engine());
  // Records which promo was followed, or -1 if none is stored, for the comparison in WriteID.
  store.SetInt(launchedIdKey, store.GetInt(key, -1));
  store.SetBool(launchedKey, true);
}

void Data_CrossPromotion::WriteID(const char* key, const char* launchedKey, const char* launchedIdKey, int id) {
  engine::ScrambledPreferenceStore& store = Store(engine());
  // Without a stored id the read gives -1, so writing -1 to a fresh store changes nothing.
  if (store.GetInt(key, -1) == id) return;
  // "No promo" for a while, or the followed promo back after it: the player has seen it.
  const bool sameAsFollowed = id == -1 || store.GetInt(launchedIdKey, -1) == id;
  // If promo 2 was followed and then -1 and 2 arrive, the flag stays set; if 3 arrives instead,
  // the flag is cleared and 3 counts as new.
  if (!sameAsFollowed) store.SetBool(launchedKey, false);
  store.SetInt(key, id);
}

}  // namespace tarmac
