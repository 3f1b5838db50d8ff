#include "menus/manager_game_menu.h"

#include "platform/audio/audio_listener.h"

namespace tarmac {

void Manager_GameMenu::Unmute() { engine::AudioListener::SetPause(false); }

void Manager_GameMenu::Mute() { engine::AudioListener::SetPause(true); }

void Manager_GameMenu::Pause() {}

}  // namespace tarmac
