#pragma once
#include "platform/core/component.h"

namespace tarmac {

// The promo chosen for each place and whether the player has already followed it, in
// the scrambled store. A new id for a place clears its launched flag; the same id again
// leaves the flag alone. The place also remembers which promo the player followed, so
// that a spell of "no promo" (-1, the remote fallback of a run without network) neither
// clears the flag nor, when the same promo comes back, shows it again.
class Data_CrossPromotion : public engine::Component {
 public:
  static constexpr const char* KEY_PROMO_MENU = "promoMenu";
  static constexpr const char* KEY_PROMO_PAUSE = "promoPause";
  static constexpr const char* KEY_PROMO_MENU_LAUNCHED = "promo_menu_launched";
  static constexpr const char* KEY_PROMO_PAUSE_LAUNCHED = "promo_pause_launched";
  static constexpr const char* KEY_PROMO_MENU_LAUNCHED_ID = "promo_menu_launched_id";
  static constexpr const char* KEY_PROMO_PAUSE_LAUNCHED_ID = "promo_pause_launched_id";

  int promoMenuID();
  void promoMenuID(int id);
  int promoPauseID();
  void promoPauseID(int id);
  bool isPromoMenuAlreadyLaunched();
  void isPromoMenuAlreadyLaunched(bool launched);
  bool isPromoPauseAlreadyLaunched();
  void isPromoPauseAlreadyLaunched(bool launched);
  // The player followed the place's current promo: the flag, and which promo it was.
  void MarkPromoMenuLaunched();
  void MarkPromoPauseLaunched();

 private:
  void WriteID(const char* key, const char* launchedKey, const char* launchedIdKey, int id);
  void MarkLaunched(const char* key, const char* launchedKey, const char* launchedIdKey);
};

}  // namespace tarmac
