#pragma once
#include "game_base/game_mode.h"
#include "game_base/upward_link.h"

namespace engine {
class GameObject;
}

namespace tarmac {

// What the game modules below the scene flow (the car, the menus, the ads, the workshop)
// may ask of it. The scenario loader is the one implementation; it sits above them, so
// they reach it through this interface and never include it.
class GameFlow : public UpwardLink<GameFlow> {
 public:
  virtual GameMode CurrentGameMode() const = 0;
  virtual bool IsCheckpointMode() const = 0;
  virtual bool IsLoadingGameFromWorkshop() const = 0;
  // Index of the checkpoint last made active; kept across a trip to the workshop.
  virtual int LastCheckpointActive() const = 0;
  virtual void SetLastCheckpointActive(int index) = 0;
  virtual SceneIndex MenuSceneIndex() = 0;
  virtual SceneIndex GameSceneIndex() = 0;
  virtual SceneIndex WorkshopSceneIndex() = 0;

  // Sets the mode and its flags and replaces the current scene by the game scene.
  virtual void LoadGame(GameMode mode) = 0;
  virtual void LoadMenuScene(bool asyncLoad) = 0;
  virtual void LoadWorkshopScene() = 0;
  // The workshop's exit: the same mode again, the car at the workshop's return point.
  virtual void LoadGameFromWorkshop() = 0;

  // The spawn point of the zone loaded last, or none (no zone, or it was unloaded).
  virtual engine::GameObject* GetCurrentSpawnPoint() const = 0;
  // Loads the zone loaded last again unless it is still there (a lost car's way back).
  virtual void ReloadLastZone() = 0;
  virtual bool IsAsyncLoadRunning() const = 0;

 protected:
  ~GameFlow() = default;
};

}  // namespace tarmac
