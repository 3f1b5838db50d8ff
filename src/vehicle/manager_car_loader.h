#pragma once
// Minimal form for the game set-up: the player car issue completes this manager
// (template, start points, the one-frame announcement of the new car).
#include "app/singleton.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace tarmac {

class Manager_CarLoader : public Singleton<Manager_CarLoader> {
 public:
  // The car of the current game scene; reads as none once that scene is gone.
  engine::Ref<engine::GameObject> instantiatedPlayerCar;
  engine::GameObject* playerCar() const { return instantiatedPlayerCar.Get(); }

  // Creates the car at a world position, rotation as Euler degrees. False when no car was made.
  bool InstantiatePlayerCar(engine::Vec3 position, engine::Vec3 rotationInEulerAngles);
  // Creates the car at the start point of the current game mode.
  bool InstantiatePlayerCarAtStartPoint();

  // Calls seen so far, so the scene flow can be checked before the car exists.
  int instantiateCalls = 0;
  int startPointCalls = 0;
  engine::Vec3 lastPosition{0.0f};
  engine::Vec3 lastEulerRotation{0.0f};
};

}  // namespace tarmac
