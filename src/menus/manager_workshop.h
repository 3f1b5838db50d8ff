#pragma once
#include "game_base/singleton.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace tarmac {

class GUI_Workshop;

// Remembers, across the trip to the workshop scene and back, where the car reappears in
// the game; knows the workshop screen of the scene loaded last.
class Manager_Workshop : public Singleton<Manager_Workshop> {
 public:
  // Where the car reappears in the game after the workshop: position, Euler degrees.
  engine::Vec3 carSpawnPoint2GamePosition{0.0f};
  engine::Vec3 carSpawnPoint2GameRotation{0.0f};

  GUI_Workshop* gui_Workshop() const;
  void SetGui_Workshop(GUI_Workshop* gui);

  // Keeps the spawn point's world placement and switches to the workshop scene.
  void LoadWorkshopScene(const engine::GameObject& spawnPoint);

 private:
  engine::Ref<GUI_Workshop> gui_Workshop_;
};

}  // namespace tarmac
