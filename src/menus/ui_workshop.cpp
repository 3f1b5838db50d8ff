/*
 * Two button actions: one loads the game scene in place of the current one, the other only logs.
 */
#include "menus/ui_workshop.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

void UI_Workshop::BtDrive() { engine().scenes().LoadScene(GAME_SCENE_INDEX, engine::LoadSceneMode::Single); }

void UI_Workshop::BtVideoReward() { engine::Log::Info(VIDEO_REWARD_LOG); }

}  // namespace tarmac
