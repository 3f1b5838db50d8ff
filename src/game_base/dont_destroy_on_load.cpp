/*
 * Passes its own game object to the engine during Awake.
 */
#include "game_base/dont_destroy_on_load.h"

#include "platform/core/engine.h"

namespace tarmac {

void DontDestroyOnLoad::Awake() { engine().DontDestroyOnLoad(gameObject()); }

}  // namespace tarmac
