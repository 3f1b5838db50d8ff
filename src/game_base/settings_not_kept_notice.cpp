/*
 * Deactivates its own object on waking if the preferences report that changes are being kept.
 */
#include "game_base/settings_not_kept_notice.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/storage/preferences.h"

namespace tarmac {

void SettingsNotKeptNotice::Awake() {
  if (engine::Preferences::Of(engine()).ChangesKept()) gameObject()->SetActive(false);
}

}  // namespace tarmac
