#pragma once
#include "game_base/singleton.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace tarmac {

class GUI_Drive;

// Binds each new player car to the driving HUD of the current game scene and sets the
// car's driver aids from the stored settings.
class Manager_Drive : public Singleton<Manager_Drive> {
 public:
  // The HUD of the game scene loaded last (it registers itself when created).
  engine::Ref<GUI_Drive> guiDrive;

  void SetCurrentCar(engine::GameObject* currentCar);
  void OnPlayerCarLoaded(engine::GameObject* car);
  // The pause menu's way back to driving.
  void Resume();
  // The on-screen wheel, -1..1, positive to the right; 0 without a HUD.
  float GetWheelAngleScaledToOne() const;

  void Start() override;
  void OnDestroy() override;
};

}  // namespace tarmac
