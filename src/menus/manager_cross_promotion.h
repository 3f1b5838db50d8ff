#pragma once
// Placeholder on the start scene's Manager_CrossPromotion object: the cross-promotion
// issue completes this manager and adds its Config_ and Data_ companions.
#include "game_base/singleton.h"

namespace tarmac {

class Manager_CrossPromotion : public Singleton<Manager_CrossPromotion> {};

}  // namespace tarmac
