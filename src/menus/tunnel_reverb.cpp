/*
 * Switches the reverb filter of the game scene when something enters or leaves the trigger volume.
 */
#include "menus/tunnel_reverb.h"

#include <string>

#include "menus/manager_game_menu.h"
#include "platform/audio/audio_reverb_filter.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tarmac {

void TunnelReverb::OnTriggerEnter(engine::Collider&) { Switch(true); }

void TunnelReverb::OnTriggerExit(engine::Collider&) { Switch(false); }

void TunnelReverb::Switch(bool on) {
  engine::AudioReverbFilter* filter = Filter();
  if (!filter) {
    // Once per tunnel: a car driving through would otherwise log at every pass.
    if (!reported_) engine::Log::Error(std::string(ERROR_NO_FILTER) + gameObject()->name(), gameObject());
    // Never reset, so this tunnel stays quiet for the rest of its life, even if a filter turns up
    // and is lost again.
    reported_ = true;
    return;
  }
  filter->SetEnabled(on);
}

engine::AudioReverbFilter* TunnelReverb::Filter() {
  // Looked up at each pass, since the references object is replaced with the game scene.
  Manager_GameMenu* menu = Manager_GameMenu::instance();
  GameMenuReferences* refs = menu ? menu->gameMenuReferences.Get() : nullptr;
  return refs ? refs->reverbFilter.Get() : nullptr;
}

}  // namespace tarmac
