/*
 * Copies the pass phrase and the cipher's salt from the title settings on waking; without
 * settings, both stay unchanged.
 */
#include "remote/truck_info.h"

#include "game_base/encryptation.h"
#include "game_base/title_settings_service.h"
#include "platform/core/engine.h"

namespace tarmac {

void TruckInfo::Awake() {
  const TitleSettings* title = TitleSettingsService::Find(engine());
  if (!title) return;
  truckName = title->identity.passPhrase;
  Encryptation::SetSaltBytes(title->identity.saltBytes);
}

}  // namespace tarmac
