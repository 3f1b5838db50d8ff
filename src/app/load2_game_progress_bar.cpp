/*
 * Adds the set-up event to the base bar's registration, so this bar's object is removed by that
 * event and not by the end of its load.
 */
#include "app/load2_game_progress_bar.h"

#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"

namespace tarmac {

void Load2GameProgressBar::Subscribe(Manager_ScenarioLoader& loader) {
  loader.OnGameSceneLoaded.Add([this] { OnLoadFinished(); }, this);
}

void Load2GameProgressBar::Unsubscribe(Manager_ScenarioLoader& loader) { loader.OnGameSceneLoaded.RemoveOwner(this); }

void Load2GameProgressBar::OnLoadFinished() { engine().Destroy(gameObject()); }

}  // namespace tarmac
