#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class UILabel;
}

namespace tarmac {

class GUI_Drive;

// The HUD's odometer: the distance the player's car has covered, in the player's unit
// (km or mi, one decimal, cut rather than rounded as on a dashboard), kept in the
// scrambled settings store across scene loads and restarts.
class Odometer : public engine::Component {
 public:
  static constexpr const char* KEY_ODOMETER = "Odometer";
  // A jump longer than this in one frame is the car being put somewhere, not driven.
  static constexpr float MAX_SPEED_METERS_PER_SECOND = 120.0f;
  // Game seconds between writes to the store (and at every scene change or app pause).
  static constexpr float SAVE_INTERVAL_SECONDS = 10.0f;

  engine::Ref<engine::UILabel> lbOdometer;
  // The HUD whose car is measured; the one on this object when left empty.
  engine::Ref<GUI_Drive> guiDrive;

  double meters() const { return meters_; }
  void Save();
  // Reads the player's unit again (the HUD calls it when it shows the units anew); the
  // frames in between use the one read last, so a frame reads no setting.
  void RefreshUnits();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Show();

  double meters_ = 0.0;
  engine::Ref<engine::GameObject> car_;
  engine::Vec3 last_{0.0f};
  float sinceSave_ = 0.0f;
  // The tenths and unit shown now, so the label is rewritten only when they change.
  long long shownTenths_ = -1;
  int shownUnit_ = -1;
  bool miles_ = false;
};

}  // namespace tarmac
