/*
 * Lets the player try a colour on the display car and keep it in return for a rewarded video. A
 * preview changes only the shown colour; PaintCar keeps it, and ExitWorkshop returns to the game.
 * Two flags guard the flow: one is up while a started video has not ended, the other once the exit
 * has begun, and both block further paint and back presses. The video's result arrives through an
 * event of the ads manager, subscribed to while the screen is enabled.
 */
#include "menus/gui_workshop.h"

#include <string>
#include <utility>

#include "ads/manager_ads.h"
#include "game_base/game_dialogs.h"
#include "game_base/game_flow.h"
#include "game_base/game_mode.h"
#include "game_base/game_pause.h"
#include "menus/manager_workshop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace tarmac {

using engine::Color;
using engine::Log;

bool GUI_Workshop::SameColor(const Color& a, const Color& b) {
  const Color d = a - b;
  // Compares the squared distance over all four channels, so the tolerance is a distance of
  // 0.00001. One step of 1/255 in a single channel gives about 0.000015 squared, far above the
  // limit, and counts as another colour.
  return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
}

void GUI_Workshop::Awake() {
  if (Manager_Workshop* workshop = Manager_Workshop::instance())
    workshop->SetGui_Workshop(this);
  else
    Log::Warning("Manager_Workshop not found: the workshop buttons have no screen", gameObject());
  // A function assigned before Awake is kept; the default looks the ads manager up at each call.
  if (!showVideoReward)
    showVideoReward = [] {
      Manager_Ads* ads = Manager_Ads::instance();
      return ads && ads->ShowVideoReward();
    };
}

void GUI_Workshop::OnEnable() {
  // Registered with this as owner, which OnDisable uses to remove it; the lambda captures this and
  // must not stay subscribed longer than the screen.
  if (Manager_Ads* ads = Manager_Ads::instance())
    ads->OnVideoRewardCompleted.Add([this](bool success) { OnVideoRewardCompleted(success); }, this);
}

void GUI_Workshop::OnDisable() {
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->OnVideoRewardCompleted.RemoveOwner(this);
}

void GUI_Workshop::Start() {
  CarStatus* car = currentCarStatus.Get();
  if (!car) {
    // previousColor keeps its white default too, so leaving without a preview finds equal colours
    // and asks nothing.
    colorselected = Color(1, 1, 1, 1);
    return;
  }
  colorselected = previousColor = car->LoadCarMaterialColor();
  if (engine::UIColorPicker* picker = colorPicker.Get()) picker->Select(colorselected);
}

Color GUI_Workshop::PickerColor() const {
  const engine::UIColorPicker* picker = colorPicker.Get();
  return picker ? picker->value() : colorselected;
}

void GUI_Workshop::ShowColorPreview() {
  // Remembered so that BackToGame can tell whether an unpainted change would be lost.
  colorselected = PickerColor();
  if (CarStatus* car = currentCarStatus.Get()) car->PreviewCarMaterialColor(colorselected);
}

void GUI_Workshop::PaintCar() {
  const Color color = PickerColor();
  if (CarStatus* car = currentCarStatus.Get())
    car->SetCarMaterialColor(color);
  else
    CarStatus::StoreCarMaterialColor(engine(), color);
}

bool GUI_Workshop::StartVideoReward() { return showVideoReward && showVideoReward(); }

void GUI_Workshop::PaintCarAfterVideoReward() {
  // Keeps a second press from starting another video while one is running or after the exit has
  // begun.
  if (waitingForVideoReward_ || exiting_) return;
  // No video to show does not cost the player the paint: the car is painted and the screen left at
  // once.
  if (!StartVideoReward()) {
    Log::Info(NO_VIDEO_LOG);
    PaintCar();
    ExitWorkshop();
    return;
  }
  waitingForVideoReward_ = true;
}

void GUI_Workshop::OnVideoRewardCompleted(bool success) {
  // Only the end of the video this screen started counts, and only once: a second
  // report, or one for a video shown elsewhere, must not paint or leave.
  if (!waitingForVideoReward_) {
    Log::Info("A rewarded video ended that the workshop did not start: ignored", gameObject());
    return;
  }
  // Lowered before the outcome is handled, because the retry goes through
  // PaintCarAfterVideoReward, which returns at once while the flag is up.
  waitingForVideoReward_ = false;
  // The video may have paused the sound; the question that may follow is heard again.
  if (GamePause* pause = GamePause::Find()) pause->Unmute();
  if (success) {
    Log::Info(VIDEO_WATCHED_LOG);
    PaintCar();
    ExitWorkshop();
    return;
  }
  // "No" leaves without painting, "yes" tries another video.
  AskYesNo(KEY_REPEAT_VIDEO_TITLE, KEY_REPEAT_VIDEO_TEXT, [this] { ExitWorkshop(); }, [this] { TryVideoRewardAgain(); });
}

void GUI_Workshop::TryVideoRewardAgain() { PaintCarAfterVideoReward(); }

// Leaves at once if the previewed colour equals the one loaded at the start; otherwise "no" keeps
// the player here and "yes" leaves and gives up the colour.
void GUI_Workshop::BackToGame() {
  if (waitingForVideoReward_ || exiting_) return;
  if (SameColor(colorselected, previousColor)) {
    ExitWorkshop();
    return;
  }
  AskYesNo(KEY_LOST_PAINT_TITLE, KEY_LOST_PAINT_TEXT, [this] { Cancel(); }, [this] { ExitWorkshop(); });
}

void GUI_Workshop::ExitWorkshop() {
  // A second exit in the same frame would load the game scene twice.
  if (exiting_) return;
  GameFlow* flow = GameFlow::Find();
  if (!flow) {
    Log::Error("No scene flow to go back to the game: the player stays in the workshop", gameObject());
    return;
  }
  // Raised only once a flow is found, so that a failed exit can be tried again.
  exiting_ = true;
  Log::Info(std::string(EXIT_LOG_PREFIX) + GameModeName(flow->CurrentGameMode()));
  flow->LoadGameFromWorkshop();
}

// Nothing to undo: the player stays in the workshop with the preview still on the car.
void GUI_Workshop::Cancel() {}

// The "no" action comes before the "yes" action, in the order the dialog takes its labels and
// callbacks; both take no arguments and must not be swapped.
void GUI_Workshop::AskYesNo(const char* titleKey, const char* textKey, std::function<void()> no,
                            std::function<void()> yes) {
  GameDialogs* dialogs = GameDialogs::Find();
  if (!dialogs) {
    // Without dialogs the question cannot be asked; leaving without painting is the
    // answer that loses nothing the player had.
    Log::Warning("No in-game dialogs to ask the player: leaving the workshop without painting", gameObject());
    ExitWorkshop();
    return;
  }
  const engine::Localization& texts = engine::UISystem::Of(engine()).localization();
  dialogs->RequestYesNoIngameNotification(texts.Get(titleKey), texts.Get(textKey), texts.Get(KEY_NO),
                                          texts.Get(KEY_YES), engine::UICallback(std::move(no), this),
                                          engine::UICallback(std::move(yes), this));
}

}  // namespace tarmac
