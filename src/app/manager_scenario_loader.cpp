#include "app/manager_scenario_loader.h"

#include <string>

#include "ads/manager_ads.h"
#include "app/info_zone.h"
#include "app/zone_lods_loader.h"
#include "menus/manager_game_menu.h"
#include "menus/manager_workshop.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/traffic/traffic_spawner.h"
#include "vehicle/manager_car_loader.h"

namespace tarmac {

using engine::LoadSceneMode;
using engine::Log;
using engine::NextFrame;
using Zones = Config_ScenarioLoader::Zones;

namespace {

// The lower modules reach the scene flow through GameFlow.
const bool FLOW_FINDER_INSTALLED = [] {
  GameFlow::SetFinder([]() -> GameFlow* { return Manager_ScenarioLoader::instance(); });
  return true;
}();

}  // namespace

void Manager_ScenarioLoader::Awake() {
  if (!configuration()) {
    // Without its companion the loader would know no scene at all; the defaults match
    // the build list, so carry on with them.
    Log::Error("Manager_ScenarioLoader has no Config_ScenarioLoader on its object; using the default scene list");
    configuration_ = gameObject()->AddComponent<Config_ScenarioLoader>();
  }
  if (!listening_) {
    engine().scenes().sceneLoaded.Add([this](engine::Scene s, LoadSceneMode m) { OnSceneLoaded(s, m); }, this);
    listening_ = true;
  }
}

void Manager_ScenarioLoader::OnDestroy() {
  Singleton<Manager_ScenarioLoader>::OnDestroy();
  StopAllRoutines();
  if (listening_) {
    engine().scenes().sceneLoaded.RemoveOwner(this);
    listening_ = false;
  }
}

SceneIndex Manager_ScenarioLoader::MenuSceneIndex() { return configuration()->menuSceneIndex; }

SceneIndex Manager_ScenarioLoader::GameSceneIndex() { return configuration()->gameSceneIndex; }

SceneIndex Manager_ScenarioLoader::WorkshopSceneIndex() { return configuration()->workshopSceneIndex; }

void Manager_ScenarioLoader::LoadGameFromWorkshop() {
  isLoadingGameFromWorkshop = true;
  LoadGame(currentGameMode);
}

void Manager_ScenarioLoader::ReloadLastZone() {
  // A zone scene that is still there is not loaded again; no zone at all loads nothing.
  const SceneIndex zoneScene = configuration()->ZoneToSceneIndex(lastZoneLoaded);
  if (zoneScene >= 0) LoadZone(zoneScene);
}

Config_ScenarioLoader* Manager_ScenarioLoader::configuration() {
  if (!configuration_) configuration_ = GetComponent<Config_ScenarioLoader>();
  return configuration_.Get();
}

void Manager_ScenarioLoader::OnSceneLoaded(engine::Scene scene, LoadSceneMode mode) {
  if (mode != LoadSceneMode::Single) return;
  // However the game scene came in (a mode button, the workshop exit, a direct load by
  // index), it is built up the same way.
  if (scene.buildIndex() == configuration()->gameSceneIndex)
    StartRoutine(LoadGameElements(), ROUTINE_LOAD_GAME_ELEMENTS);
}

void Manager_ScenarioLoader::LoadGame(GameMode gameMode) {
  if (gameMode == GameMode::Free || gameMode == GameMode::Traffic || gameMode == GameMode::Checkpoint) {
    isCheckPointModeActivated_ = gameMode == GameMode::Checkpoint;
    isTrafficActivated_ = gameMode == GameMode::Traffic;
  }
  currentGameMode = gameMode;
  LoadGameScene();
  // The plain load takes effect when this frame ends, so these run while the old scene
  // is still there.
  if (Manager_Ads* ads = Manager_Ads::instance())
    ads->InitializeAdsOnGame();
  else
    Log::Warning("Manager_Ads not found: the game starts without its ads clock");
  if (Manager_GameMenu* menu = Manager_GameMenu::instance())
    menu->Unmute();
  else
    Log::Warning("Manager_GameMenu not found: the audio pause stays as it was");
}

void Manager_ScenarioLoader::LoadMenuScene(bool asyncLoad) {
  if (asyncLoad)
    LoadSceneAsync(configuration()->menuSceneIndex, LoadSceneMode::Single);
  else
    engine().scenes().LoadScene(configuration()->menuSceneIndex, LoadSceneMode::Single);
  currentGameMode = GameMode::None;
}

// The menus make no sound; the game and the workshop do. Their sound device opens with
// the press that loads them: the loading screen comes next, where its milliseconds
// do not show.
void Manager_ScenarioLoader::LoadGameScene() {
  engine::AudioSystem::Of(engine()).EnsureDevice();
  engine().scenes().LoadScene(configuration()->gameSceneIndex, LoadSceneMode::Single);
}

void Manager_ScenarioLoader::LoadWorkshopScene() {
  engine::AudioSystem::Of(engine()).EnsureDevice();
  engine().scenes().LoadScene(configuration()->workshopSceneIndex, LoadSceneMode::Single);
}

std::shared_ptr<engine::AsyncOperation> Manager_ScenarioLoader::LoadSceneAsync(SceneIndex sceneIndex,
                                                                                LoadSceneMode mode) {
  loadingOperation = engine().scenes().LoadSceneAsync(sceneIndex, mode);
  if (loadingOperation) {
    StartRoutine(LoadingProgress(), ROUTINE_LOADING_PROGRESS);
    OnAsyncLoadSceneStart.Raise(sceneIndex);
  }
  return loadingOperation;
}

engine::Routine Manager_ScenarioLoader::LoadingProgress() {
  // Every progress routine follows the newest handle, so the bars always show the load
  // started last. A newer load the engine refused leaves no handle: nothing is running.
  auto done = [this] { return !loadingOperation || loadingOperation->isDone(); };
  isAsyncLoadRunning_ = !done();
  while (isAsyncLoadRunning_) {
    isAsyncLoadRunning_ = !done();
    if (loadingOperation) loadingProgressValue_ = loadingOperation->progress();
    co_await NextFrame{};
  }
}

engine::Scene Manager_ScenarioLoader::GetSceneFromIndex(int index) const {
  auto& scenes = const_cast<Manager_ScenarioLoader*>(this)->engine().scenes();
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    engine::Scene s = scenes.GetSceneAt(i);
    if (s.buildIndex() == index) return s;
  }
  return {};
}

engine::GameObject* Manager_ScenarioLoader::GetCurrentSpawnPoint() const {
  InfoZone* zone = lastInfoZone();
  return zone ? zone->spawnPoint.Get() : nullptr;
}

engine::Routine Manager_ScenarioLoader::LoadZoneWithRoutine(SceneIndex sceneIndex) {
  if (GetSceneFromIndex(sceneIndex).isLoaded()) co_return;
  engine::RoutineHandle load = StartRoutine(WaitOneFrameAndLoadZone(sceneIndex), ROUTINE_WAIT_ONE_FRAME_AND_LOAD_ZONE);
  co_await load;
}

engine::Routine Manager_ScenarioLoader::WaitOneFrameAndLoadZone(SceneIndex sceneIndex) {
  // A zone asked for again while its load still runs waits for that load instead of
  // adding a second copy of the scene.
  std::shared_ptr<engine::AsyncOperation> op;
  auto pending = zoneLoads_.find(sceneIndex);
  if (pending != zoneLoads_.end()) op = pending->second.lock();
  if (op && !op->isDone()) {
    Log::Info("Zone scene " + std::to_string(sceneIndex) + " is already loading; waiting for it");
  } else {
    op = LoadSceneAsync(sceneIndex, LoadSceneMode::Additive);
    if (op) zoneLoads_[sceneIndex] = op;
  }
  co_await op;  // a missing handle waits one frame
  zoneLoads_.erase(sceneIndex);
  Log::Info("Zone scene " + std::to_string(sceneIndex) + " loaded");
  lastZoneLoaded = configuration()->SceneIndexToZone(sceneIndex);
  // The handle completes in the update that shows the zone's last content, so its stand-in
  // goes before that frame draws: no frame draws both (on a software GL, 3 ms more).
  if (ZoneLODsLoader* lods = zoneLODsLoader.Get()) lods->OnZoneLoaded(sceneIndex);
}

engine::Routine Manager_ScenarioLoader::LoadGameElements() {
  co_await NextFrame{};
  co_await LoadSceneAsync(configuration()->persistentSceneIndex, LoadSceneMode::Additive);
  co_await NextFrame{};

  Manager_CarLoader* carLoader = Manager_CarLoader::instance();
  if (isLoadingGameFromWorkshop) {
    co_await LoadZoneWithRoutine(configuration()->ZoneToSceneIndex(lastZoneLoaded));
    co_await NextFrame{};
    Manager_Workshop* workshop = Manager_Workshop::instance();
    if (carLoader && workshop)
      carLoader->InstantiatePlayerCar(workshop->carSpawnPoint2GamePosition, workshop->carSpawnPoint2GameRotation);
    else
      Log::Error("Back from the workshop without Manager_CarLoader or Manager_Workshop: no player car");
  } else {
    Zones zone = isCheckPointModeActivated_ ? Zones::City_B : configuration()->spawnZone;
    co_await LoadZoneWithRoutine(configuration()->ZoneToSceneIndex(zone));
    co_await NextFrame{};
    if (carLoader)
      carLoader->InstantiatePlayerCarAtStartPoint();
    else
      Log::Error("Manager_CarLoader not found: no player car");
  }
  co_await NextFrame{};

  co_await SetUpTraffic();

  if (isCheckPointModeActivated_) {
    // Straight to the engine: the course scene has no loading bar and must not replace
    // the handle the bars follow.
    co_await engine().scenes().LoadSceneAsync(configuration()->checkpointModeSceneIndex, LoadSceneMode::Additive);
    co_await NextFrame{};
  }

  Log::Info(std::string("Game set-up done: mode ") + GameModeName(currentGameMode) + ", zone " +
            ZoneName(lastZoneLoaded));
  // From here on the zones stream in and out while the car drives and every frame draws.
  engine().workClock().SetInPlay(true);
  OnGameSceneLoaded.Raise();
  // Cleared only now: the checkpoint course reads it before its first frame, which came
  // after its scene's load.
  isLoadingGameFromWorkshop = false;
}

engine::Routine Manager_ScenarioLoader::SetUpTraffic() {
  Manager_GameMenu* menu = Manager_GameMenu::instance();
  GameMenuReferences* refs = menu ? menu->gameMenuReferences.Get() : nullptr;
  if (!isTrafficActivated_) {
    if (refs && refs->itsManager)
      engine().Destroy(refs->itsManager.Get());
    else
      Log::Warning("No traffic system manager object in the game scene to switch off");
    co_return;
  }
  Manager_CarLoader* carLoader = Manager_CarLoader::instance();
  engine::GameObject* car = carLoader ? carLoader->playerCar() : nullptr;
  if (!car) {
    Log::Error("No player car to carry the traffic spawner: the game runs without traffic");
    co_return;
  }
  if (!refs || refs->trafficSpawner.empty()) {
    Log::Error("No traffic spawner template in the game scene: the game runs without traffic");
    co_return;
  }
  engine::GameObject* spawner = engine().Instantiate(refs->trafficSpawner);
  if (!spawner) {
    Log::Error("The traffic spawner template " + refs->trafficSpawner.path + " could not be copied");
    co_return;
  }
  spawner->transform().SetParent(&car->transform(), true);
  spawner->transform().SetLocalPosition(engine::Vec3(0.0f));
  if (auto* ts = spawner->GetComponent<engine::TrafficSpawner>())
    ts->Initialize();
  else
    Log::Error("The traffic spawner template has no TrafficSpawner component");
  co_await NextFrame{};
}

}  // namespace tarmac
