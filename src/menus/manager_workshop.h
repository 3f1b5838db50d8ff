#pragma once
// Minimal form for the game set-up: the workshop issue completes this manager
// (its screen, LoadWorkshopScene(spawnPoint), the return to the game).
#include "game_base/singleton.h"
#include "platform/core/math.h"

namespace tarmac {

class Manager_Workshop : public Singleton<Manager_Workshop> {
 public:
  // Where the car reappears in the game after the workshop: position, Euler degrees.
  engine::Vec3 carSpawnPoint2GamePosition{0.0f};
  engine::Vec3 carSpawnPoint2GameRotation{0.0f};
};

}  // namespace tarmac
