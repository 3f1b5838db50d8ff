#pragma once
#include <functional>

#include "game_base/lazy_component.h"
#include "game_base/singleton.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "vehicle/config_car_loader.h"

namespace tarmac {

// Owns the one player car of the game in progress: creates it from the configured
// template at a place or at the mode's start point, finishes its set-up a frame later
// (name, driving camera, OnPlayerCarLoaded) and puts it back on the road on request.
class Manager_CarLoader : public Singleton<Manager_CarLoader> {
 public:
  static constexpr const char* PLAYER_CAR_NAME = "PlayerCar";
  static constexpr const char* CHECKPOINT_SPAWN_POINT_TAG = "CheckpointSpawnPoint";
  static constexpr const char* ERROR_NO_TEMPLATE =
      "Se ha intentado instanciar un coche de jugador pero el prefab de la configuracion está a null.";
  static constexpr const char* ERROR_COPY_FAILED =
      "Ha ocurrido un error al instanciar un coche de jugador.¿El prefab era correcto?";

  using CarLoadedCallback = std::function<void(engine::GameObject* car)>;

  // Raised once per created car, one frame after its creation.
  engine::Event<engine::GameObject*> OnPlayerCarLoaded;

  // The car of the current game scene; reads as none once that scene is gone.
  engine::Ref<engine::GameObject> instantiatedPlayerCar;
  engine::GameObject* playerCar() const { return instantiatedPlayerCar.Get(); }

  // The companion on this object, taken on first use and again if it was destroyed.
  Config_CarLoader* configuration() { return configuration_.Get(*this); }

  // Creates the car at a world position, rotation as Euler degrees. False when no car was made.
  bool InstantiatePlayerCar(engine::Vec3 position, engine::Vec3 rotationInEulerAngles);
  // Creates the car at the start point of the current game mode.
  bool InstantiatePlayerCarAtStartPoint();
  // Destroys the car at once, not at the end of the frame.
  void DestroyPlayerCar();
  // Puts the car back at the current zone's spawn point, upright and at rest; without a
  // spawn point the last zone is loaded again first.
  void ResetCarAtCurrentSpawnPoint();

 private:
  engine::Routine FinishPlayerCar();
  engine::Routine WaitZoneAndSpawn();
  // Position from the spawn point; rotation identity; both velocities zero.
  void PlaceCarAt(engine::GameObject& car, const engine::GameObject& spawnPoint);
  // The current zone's spawn point, or none.
  engine::GameObject* CurrentSpawnPoint() const;

  LazyComponent<Config_CarLoader> configuration_;
  engine::Ref<engine::GameObject> checkpointSpawnPoint;
};

}  // namespace tarmac
