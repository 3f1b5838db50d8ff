#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui_color_picker.h"
#include "vehicle/car_status.h"

namespace tarmac {

// The workshop screen: the picker previews a colour on the display car; painting keeps
// it after a rewarded video (or at once when there is none); leaving goes back to the
// game in the mode the player was driving in.
class GUI_Workshop : public engine::Component {
 public:
  static constexpr const char* NO_VIDEO_LOG = "No hay videoReward";
  static constexpr const char* VIDEO_WATCHED_LOG = "He visto video y te pinto";
  static constexpr const char* EXIT_LOG_PREFIX = "Cargo el modo que estaba: ";
  static constexpr const char* KEY_REPEAT_VIDEO_TITLE = "repeatVideoPaintTitle";
  static constexpr const char* KEY_REPEAT_VIDEO_TEXT = "repeatVideoPaintText";
  static constexpr const char* KEY_LOST_PAINT_TITLE = "lostPaintWorTitle";
  static constexpr const char* KEY_LOST_PAINT_TEXT = "lostPaintWorText";
  static constexpr const char* KEY_YES = "yes";
  static constexpr const char* KEY_NO = "no";

  // The display car (set in the scene).
  engine::Ref<CarStatus> currentCarStatus;
  engine::Ref<engine::UIColorPicker> colorPicker;
  // The colour previewed last, and the stored colour when the screen started.
  engine::Color colorselected{1, 1, 1, 1};
  engine::Color previousColor{1, 1, 1, 1};
  // Starts a rewarded video; true when one was available and started. The ads
  // manager's by default; a test hands in its own to play the video paths.
  std::function<bool()> showVideoReward;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Bound in the scene to the picker's change callback.
  void ShowColorPreview();
  void PaintCar();
  void PaintCarAfterVideoReward();
  void OnVideoRewardCompleted(bool success);
  void TryVideoRewardAgain();
  void BackToGame();
  void ExitWorkshop();
  void Cancel();

  // A started video has not reported its end yet.
  bool waitingForVideoReward() const { return waitingForVideoReward_; }
  // Within the engine's colour tolerance.
  static bool SameColor(const engine::Color& a, const engine::Color& b);

 private:
  bool StartVideoReward();
  engine::Color PickerColor() const;
  void AskYesNo(const char* titleKey, const char* textKey, std::function<void()> no, std::function<void()> yes);

  bool waitingForVideoReward_ = false;
  bool exiting_ = false;
};

}  // namespace tarmac
