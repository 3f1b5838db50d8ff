/*
 * Fills the mixer's bytes from the running title when it wakes; without a title or a matching
 * piece they stay as set.
 */
#include "remote/car_mixer.h"

#include "game_base/title_settings_service.h"
#include "platform/core/engine.h"

namespace tarmac {

void CarMixer::Awake() {
  const TitleSettings* title = TitleSettingsService::Find(engine());
  if (!title || piece < 0 || piece >= static_cast<int>(title->identity.pieces.size())) return;
  carName = title->identity.pieces[static_cast<std::size_t>(piece)];
}

}  // namespace tarmac
