#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/config_scenario_loader.h"
#include "game_base/game_flow.h"
#include "game_base/singleton.h"
#include "platform/core/async_operation.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace tarmac {

class ZoneLODsLoader;
class GUI_ScenarioLoader;
class InfoZone;

// Moves the game between its scenes and builds a drivable game once the game scene is
// there: persistent world, first zone, player car, traffic, checkpoint course.
//
// Lives on its own object of the start scene with Config_ScenarioLoader beside it.
// Every asynchronous load it starts through LoadSceneAsync is announced through
// OnAsyncLoadSceneStart and followed by LoadingProgress, so the loading bars read
// isAsyncLoadRunning() / loadingProgressValue() of the newest load.
class Manager_ScenarioLoader : public Singleton<Manager_ScenarioLoader>, public GameFlow {
 public:
  using GameMode = tarmac::GameMode;
  using GameSceneLoadedCallback = std::function<void()>;
  using AsyncLoadSceneCallback = std::function<void(int levelIndex)>;

  // Raised at the end of the game set-up.
  engine::Event<> OnGameSceneLoaded;
  // Raised when LoadSceneAsync has started a load; the argument is the scene's index.
  engine::Event<int> OnAsyncLoadSceneStart;

  // Mode of the game in progress; the workshop exit starts the same mode again.
  GameMode currentGameMode = GameMode::None;
  // Set by the workshop exit, cleared at the end of the game set-up.
  bool isLoadingGameFromWorkshop = false;
  // Index of the checkpoint last made active; kept across a trip to the workshop.
  int lastCheckpointActive = 0;
  // Registered by the zone LOD switcher and the zone-load wait panel of the game world.
  engine::Ref<ZoneLODsLoader> zoneLODsLoader;
  engine::Ref<GUI_ScenarioLoader> gui;
  // Zone of the zone scene loaded last.
  Config_ScenarioLoader::Zones lastZoneLoaded = Config_ScenarioLoader::Zones::None;
  // The latest load started through LoadSceneAsync (null when the engine refused it).
  std::shared_ptr<engine::AsyncOperation> loadingOperation;

  bool isTrafficActivated() const { return isTrafficActivated_; }
  bool isCheckPointModeActivated() const { return isCheckPointModeActivated_; }
  bool isAsyncLoadRunning() const { return isAsyncLoadRunning_; }
  float loadingProgressValue() const { return loadingProgressValue_; }
  // Registered by the zone scene loaded last; none once that scene is unloaded.
  InfoZone* lastInfoZone() const { return lastInfoZone_.Get(); }
  void SetLastInfoZone(engine::Ref<InfoZone> zone) { lastInfoZone_ = zone; }
  // The companion on this object, taken on first use and again if it was destroyed.
  Config_ScenarioLoader* configuration();

  // Sets the mode and its flags and replaces the current scene by the game scene.
  void LoadGame(GameMode gameMode) override;
  // The spawn point of the zone scene loaded last, or none (no zone, or it was unloaded).
  engine::GameObject* GetCurrentSpawnPoint() const override;

  // Asynchronously (announced, with progress) or with a plain single-mode load.
  void LoadMenuScene(bool asyncLoad) override;
  void LoadGameScene();
  void LoadWorkshopScene() override;
  // Null when the engine has no scene with that index; then no event and no progress.
  std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(SceneIndex sceneIndex, engine::LoadSceneMode mode);
  // The loaded scene with that build index, or an invalid scene (not loaded).
  engine::Scene GetSceneFromIndex(int index) const;

  // Zone streaming, driven by the world's ZoneTrigger volumes (manager_scenario_loader_zones.cpp).
  // Loads of a scene already loaded do nothing.
  void LoadZone(SceneIndex sceneIndex);
  void UnloadZone(SceneIndex sceneIndex);
  void LoadSubzone(SceneIndex sceneIndex);
  void UnloadSubzone(SceneIndex sceneIndex);
  // One frame later, every loaded scene except the active one goes.
  void UnloadAll();
  // Holds the game behind the wait panel while the latest asynchronous load runs.
  void CheckIfIsNecessaryEnablePanelWait();
  engine::Routine CheckWhenPanelWaitMustBeDisabled();
  engine::Routine WaitOneFrameAndUnloadZone(SceneIndex sceneIndex);
  engine::Routine WaitOneFrameAndUnloadSubzone(SceneIndex sceneIndex);
  engine::Routine WaitOneFrameAndUnloadAll();

  // Routines.
  engine::Routine LoadZoneWithRoutine(SceneIndex sceneIndex);
  engine::Routine WaitOneFrameAndLoadZone(SceneIndex sceneIndex);
  engine::Routine LoadingProgress();
  engine::Routine LoadGameElements();

  void Awake() override;
  void OnDestroy() override;

  // GameFlow, for the modules below the scene flow.
  GameMode CurrentGameMode() const override { return currentGameMode; }
  bool IsCheckpointMode() const override { return isCheckPointModeActivated_; }
  bool IsLoadingGameFromWorkshop() const override { return isLoadingGameFromWorkshop; }
  int LastCheckpointActive() const override { return lastCheckpointActive; }
  void SetLastCheckpointActive(int index) override { lastCheckpointActive = index; }
  SceneIndex MenuSceneIndex() override;
  SceneIndex GameSceneIndex() override;
  SceneIndex WorkshopSceneIndex() override;
  void LoadGameFromWorkshop() override;
  void ReloadLastZone() override;
  bool IsAsyncLoadRunning() const override { return isAsyncLoadRunning_; }

  // Routine names, for StopRoutine and for tests that look for them.
  static constexpr const char* ROUTINE_LOADING_PROGRESS = "LoadingProgress";
  static constexpr const char* ROUTINE_LOAD_GAME_ELEMENTS = "LoadGameElements";
  static constexpr const char* ROUTINE_WAIT_ONE_FRAME_AND_LOAD_ZONE = "WaitOneFrameAndLoadZone";
  static constexpr const char* ROUTINE_WAIT_ONE_FRAME_AND_UNLOAD_ZONE = "WaitOneFrameAndUnloadZone";
  static constexpr const char* ROUTINE_WAIT_ONE_FRAME_AND_UNLOAD_SUBZONE = "WaitOneFrameAndUnloadSubzone";
  static constexpr const char* ROUTINE_CHECK_PANEL_WAIT = "CheckWhenPanelWaitMustBeDisabled";

 private:
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  // Traffic step of the set-up: a spawner on the car, or no traffic at all.
  engine::Routine SetUpTraffic();

  engine::Ref<Config_ScenarioLoader> configuration_;
  engine::Ref<InfoZone> lastInfoZone_;
  bool isTrafficActivated_ = false;
  bool isCheckPointModeActivated_ = false;
  bool isAsyncLoadRunning_ = false;
  float loadingProgressValue_ = 0.0f;
  bool listening_ = false;
  // Additive zone loads still running, by scene index.
  std::map<SceneIndex, std::weak_ptr<engine::AsyncOperation>> zoneLoads_;
};

}  // namespace tarmac
