#include "vehicle/lap_timer.h"

#include <cmath>
#include <string>

#include "game_base/converter.h"
#include "game_base/game_flow.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/storage/scrambled_preference_store.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_widget.h"
#include "vehicle/checkpoints.h"

namespace tarmac {

namespace {
// What the store hands back for a key it does not hold (or cannot open).
constexpr float NO_LAP = -1.0f;
}  // namespace

void LapTimer::Start() {
  GameFlow* flow = GameFlow::Find();
  checkpointMode_ = flow && flow->IsCheckpointMode();
  if (engine::UIWidget* panel = pnLap.Get()) panel->gameObject()->SetActive(checkpointMode_);
  if (!checkpointMode_) {
    SetEnabled(false);
    return;
  }
  if (engine::UILabel* label = lbLapTime.Get()) label->text = Converter::GetRaceTimeFromSeconds(std::nullopt, true);
  ShowBest();
}

void LapTimer::Update() {
  // The course scene loads after the HUD's: bind to it once it is there.
  if (!course_) {
    if (Checkpoints* course = Checkpoints::current.Get()) Bind(*course);
  }
  if (!lapRunning_) return;
  lapTime_ += engine().time().deltaTime();
  if (engine::UILabel* label = lbLapTime.Get()) label->text = Converter::GetRaceTimeFromSeconds(lapTime_, true);
}

void LapTimer::OnDestroy() {
  if (Checkpoints* course = course_.Get()) course->OnWaypointReached.RemoveOwner(this);
}

void LapTimer::Bind(Checkpoints& course) {
  course_ = &course;
  course.OnWaypointReached.Add([this](int index) { OnWaypointReached(index); }, this);
}

void LapTimer::OnWaypointReached(int index) {
  Checkpoints* course = course_.Get();
  if (!course) return;
  if (index != 0) {
    // Out of order (a lap begun after the workshop) spoils the lap until the first waypoint.
    expected_ = (lapRunning_ && index == expected_) ? expected_ + 1 : -1;
    return;
  }
  if (lapRunning_ && expected_ == course->count()) {
    lastLap_ = lapTime_;
    const std::optional<float> best = BestLap();
    if (!best || lapTime_ < *best) {
      engine::Preferences::Of(engine()).scrambled().SetFloat(KEY_BEST_LAP, lapTime_);
      ShowBest();
    }
  }
  lapRunning_ = true;
  lapTime_ = 0.0f;
  expected_ = 1;
}

std::optional<float> LapTimer::BestLap() {
  engine::ScrambledPreferenceStore& store = engine::Preferences::Of(engine()).scrambled();
  if (!store.HasKey(KEY_BEST_LAP)) return std::nullopt;
  // A value the store cannot open reads as NO_LAP (the store warns about it).
  const float best = store.GetFloat(KEY_BEST_LAP, NO_LAP);
  if (best == NO_LAP) return std::nullopt;
  if (!std::isfinite(best) || best <= 0.0f) {
    engine::Log::Warning(WARNING_BAD_BEST_LAP + std::to_string(best), gameObject());
    return std::nullopt;
  }
  return best;
}

void LapTimer::ShowBest() {
  if (engine::UILabel* label = lbBestLap.Get()) label->text = Converter::GetRaceTimeFromSeconds(BestLap(), true);
}

}  // namespace tarmac
