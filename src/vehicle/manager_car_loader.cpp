#include "vehicle/manager_car_loader.h"

#include "game_base/game_flow.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "vehicle/car_status.h"
#include "vehicle/vehicle_varnel_camera_controller.h"

namespace tarmac {

using engine::GameObject;
using engine::Log;
using engine::NextFrame;

bool Manager_CarLoader::InstantiatePlayerCar(engine::Vec3 position, engine::Vec3 rotationInEulerAngles) {
  Config_CarLoader* config = configuration();
  if (!config || config->playerCarTemplate.empty()) {
    Log::Error(ERROR_NO_TEMPLATE);
    return false;
  }
  // The earlier car, if any, is forgotten here, not destroyed: it goes with its scene.
  instantiatedPlayerCar =
      engine().Instantiate(config->playerCarTemplate, position, engine::EulerToQuat(rotationInEulerAngles));
  if (!instantiatedPlayerCar) {
    Log::Error(ERROR_COPY_FAILED);
    return false;
  }
  StartRoutine(FinishPlayerCar());
  return true;
}

bool Manager_CarLoader::InstantiatePlayerCarAtStartPoint() {
  GameFlow* flow = GameFlow::Find();
  if (flow && flow->IsCheckpointMode()) {
    // Cached until the course scene that holds it is unloaded.
    if (!checkpointSpawnPoint) checkpointSpawnPoint = engine().FindWithTag(CHECKPOINT_SPAWN_POINT_TAG);
    GameObject* point = checkpointSpawnPoint.Get();
    if (!point) {
      Log::Error(std::string("No object tagged ") + CHECKPOINT_SPAWN_POINT_TAG + ": no player car in checkpoint mode");
      return false;
    }
    return InstantiatePlayerCar(point->transform().position(), point->transform().eulerAngles());
  }
  Config_CarLoader* config = configuration();
  if (!config) {
    Log::Error(ERROR_NO_TEMPLATE);
    return false;
  }
  return InstantiatePlayerCar(config->carPostitionInitialSpawnPoint, config->carEulerRotationInitialSpawnPoint);
}

void Manager_CarLoader::DestroyPlayerCar() {
  if (GameObject* car = instantiatedPlayerCar.Get()) engine().DestroyImmediate(car);
  instantiatedPlayerCar.Reset();
}

engine::Routine Manager_CarLoader::FinishPlayerCar() {
  co_await NextFrame{};
  // The car held now: after two creations in one frame both routines set up the second.
  GameObject* car = instantiatedPlayerCar.Get();
  if (!car) co_return;
  car->SetName(PLAYER_CAR_NAME);

  engine::Camera* camera = engine::Camera::Main(engine());
  if (camera) {
    if (auto* controller = camera->GetComponent<VehicleVarnelCameraController>()) {
      if (auto* status = car->GetComponent<CarStatus>()) controller->target = status->CoM;
      controller->targetFixedPosition = car;
    }
  }
  if (!OnPlayerCarLoaded.HasHandlers()) co_return;
  OnPlayerCarLoaded.Raise(car);
  // A handler may have replaced or destroyed the car, or the camera.
  car = instantiatedPlayerCar.Get();
  camera = engine::Camera::Main(engine());
  if (car && camera) camera->transform().SetParent(&car->transform(), true);
}

void Manager_CarLoader::ResetCarAtCurrentSpawnPoint() {
  GameObject* car = instantiatedPlayerCar.Get();
  if (!car) return;
  GameObject* spawnPoint = CurrentSpawnPoint();
  if (!spawnPoint) {
    StartRoutine(WaitZoneAndSpawn());
    return;
  }
  PlaceCarAt(*car, *spawnPoint);
}

engine::Routine Manager_CarLoader::WaitZoneAndSpawn() {
  GameFlow* flow = GameFlow::Find();
  if (!flow) {
    Log::Error("Manager_ScenarioLoader not found: the car cannot be put back on the road");
    co_return;
  }
  flow->ReloadLastZone();
  // Looked up again each frame: the scene flow may go while the zone loads.
  while ((flow = GameFlow::Find()) && flow->IsAsyncLoadRunning()) co_await NextFrame{};
  co_await NextFrame{};
  co_await NextFrame{};

  GameObject* car = instantiatedPlayerCar.Get();
  GameObject* spawnPoint = CurrentSpawnPoint();
  if (!car) co_return;
  if (!spawnPoint) {
    Log::Error("The zone has no spawn point: the player car stays where it is");
    co_return;
  }
  PlaceCarAt(*car, *spawnPoint);
}

void Manager_CarLoader::PlaceCarAt(GameObject& car, const GameObject& spawnPoint) {
  auto* body = car.GetComponent<engine::Rigidbody>();
  car.transform().SetPosition(spawnPoint.transform().position());
  if (body) body->SetVelocity(engine::Vec3(0.0f));
  // Upright and facing the world's forward axis; the spawn point's own turn is not used.
  car.transform().SetRotation(engine::Quat(1, 0, 0, 0));
  if (body) body->SetAngularVelocity(engine::Vec3(0.0f));
}

engine::GameObject* Manager_CarLoader::CurrentSpawnPoint() const {
  GameFlow* flow = GameFlow::Find();
  return flow ? flow->GetCurrentSpawnPoint() : nullptr;
}

}  // namespace tarmac
