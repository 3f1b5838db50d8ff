// Zone streaming operations of Manager_ScenarioLoader: the world's trigger volumes call
// these while the car drives from one zone into the next.
#include <string>

#include "app/gui_scenario_loader.h"
#include "app/manager_scenario_loader.h"
#include "app/zone_lods_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::NextFrame;

// The check stops only scenes that have finished loading. If scene 5 is asked for again while it
// still loads, the request passes, and WaitOneFrameAndLoadZone finds the running operation in
// zoneLoads_ and waits for it.
void Manager_ScenarioLoader::LoadZone(SceneIndex sceneIndex) {
  if (GetSceneFromIndex(sceneIndex).isLoaded()) return;
  StartRoutine(WaitOneFrameAndLoadZone(sceneIndex), ROUTINE_WAIT_ONE_FRAME_AND_LOAD_ZONE);
}

void Manager_ScenarioLoader::UnloadZone(SceneIndex sceneIndex) {
  // The stand-ins come up one frame before the zone disappears.
  if (ZoneLODsLoader* lods = zoneLODsLoader.Get()) lods->LoadAllLODs();
  StartRoutine(WaitOneFrameAndUnloadZone(sceneIndex), ROUTINE_WAIT_ONE_FRAME_AND_UNLOAD_ZONE);
}

// Goes straight to the engine, so loadingOperation and lastZoneLoaded keep describing the zone,
// and ReloadLastZone still brings back the zone and not a subzone.
void Manager_ScenarioLoader::LoadSubzone(SceneIndex sceneIndex) {
  if (GetSceneFromIndex(sceneIndex).isLoaded()) return;
  // Subzones are small: no handle, no progress, no stand-ins.
  if (!engine().scenes().LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Additive))
    engine::Log::Error("Subzone scene " + std::to_string(sceneIndex) + " is not in the build list");
}

void Manager_ScenarioLoader::UnloadSubzone(SceneIndex sceneIndex) {
  StartRoutine(WaitOneFrameAndUnloadSubzone(sceneIndex), ROUTINE_WAIT_ONE_FRAME_AND_UNLOAD_SUBZONE);
}

engine::Routine Manager_ScenarioLoader::WaitOneFrameAndUnloadZone(SceneIndex sceneIndex) {
  co_await NextFrame{};
  // The check governs the log line alone; the unload request is made either way.
  if (GetSceneFromIndex(sceneIndex).isLoaded()) engine::Log::Info("Zone scene " + std::to_string(sceneIndex) + " unloading");
  engine().scenes().UnloadSceneAsync(sceneIndex);
}

engine::Routine Manager_ScenarioLoader::WaitOneFrameAndUnloadSubzone(SceneIndex sceneIndex) {
  co_await NextFrame{};
  engine().scenes().UnloadSceneAsync(sceneIndex);
}

void Manager_ScenarioLoader::UnloadAll() { StartRoutine(WaitOneFrameAndUnloadAll(), "WaitOneFrameAndUnloadAll"); }

// The active scene is read after the wait, so a change during that frame counts. Indices are
// collected before the first unload so that the loop does not walk a list being changed: with 2
// active and 3 and 5 beside it, 3 and 5 are unloaded.
engine::Routine Manager_ScenarioLoader::WaitOneFrameAndUnloadAll() {
  co_await NextFrame{};
  auto& scenes = engine().scenes();
  engine::Scene active = scenes.GetActiveScene();
  std::vector<int> indices;
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    engine::Scene s = scenes.GetSceneAt(i);
    if (!(s == active)) indices.push_back(s.buildIndex());
  }
  for (int index : indices) scenes.UnloadSceneAsync(index);
}

// Relies on the flag that LoadingProgress refreshes once a frame. The panel goes up before the
// routine starts, since that routine is what takes it down again.
void Manager_ScenarioLoader::CheckIfIsNecessaryEnablePanelWait() {
  if (!isAsyncLoadRunning()) return;
  GUI_ScenarioLoader* panel = gui.Get();
  if (!panel) {
    engine::Log::Warning("A zone is still loading but the game scene has no wait panel");
    return;
  }
  panel->SetActiveWaitPanel(true);
  StartRoutine(CheckWhenPanelWaitMustBeDisabled(), ROUTINE_CHECK_PANEL_WAIT);
}

// Reads loadingOperation afresh on each pass, so a newer load started meanwhile keeps the panel up
// until that one ends. The frame wait follows the test: an operation seen done in frame 10 closes
// the panel in frame 11, while one already done at the outset closes it with no wait.
engine::Routine Manager_ScenarioLoader::CheckWhenPanelWaitMustBeDisabled() {
  // Counts frames, not game time: the panel has just set the time scale to 0.
  auto done = [this] { return !loadingOperation || loadingOperation->isDone(); };
  bool loading = !done();
  while (loading) {
    loading = !done();
    co_await NextFrame{};
  }
  // The panel is fetched again because it may have been destroyed during the wait.
  if (GUI_ScenarioLoader* panel = gui.Get()) panel->SetActiveWaitPanel(false);
}

}  // namespace tarmac
