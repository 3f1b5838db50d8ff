/*
 * Adds up the distance the HUD's car moves from frame to frame and shows it on a label. Awake
 * loads the stored total, LateUpdate adds each step and saves at intervals, and Show converts
 * metres to the unit RefreshUnits last read.
 */
#include "vehicle/odometer.h"

#include <cmath>
#include <cstdio>

#include "game_base/converter.h"
#include "game_base/manager_player_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/storage/preferences.h"
#include "platform/storage/scrambled_preference_store.h"
#include "platform/ui/ui_label.h"
#include "vehicle/gui_drive.h"

namespace tarmac {

void Odometer::Awake() {
  if (!guiDrive) guiDrive = gameObject()->GetComponent<GUI_Drive>();
  const float stored = engine::Preferences::Of(engine()).scrambled().GetFloat(KEY_ODOMETER, 0.0f);
  // A stored NaN, infinity or negative number counts as 0, since no later addition could bring NaN
  // or infinity back to a distance.
  meters_ = std::isfinite(stored) && stored > 0.0f ? stored : 0.0;
  RefreshUnits();
}

void Odometer::RefreshUnits() {
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  miles_ = settings && settings->GetUnits() == Units::MPH;
  Show();
}

void Odometer::LateUpdate() {
  GUI_Drive* hud = guiDrive.Get();
  engine::GameObject* car = hud ? hud->currentCar.Get() : nullptr;
  if (car != car_.Get()) {
    car_ = car;
    // A new car only sets the starting point, so the gap between two cars is not counted.
    if (car) last_ = car->transform().position();
  } else if (car) {
    const engine::Vec3 at = car->transform().position();
    const float step = glm::length(at - last_);
    last_ = at;
    const float dt = engine().time().deltaTime();
    // With dt 0.02 s the limit is 2.4 m: a 1 m step counts, a 50 m jump does not.
    if (step <= MAX_SPEED_METERS_PER_SECOND * dt) meters_ += step;
    sinceSave_ += dt;
    if (sinceSave_ >= SAVE_INTERVAL_SECONDS) Save();
  }
  Show();
}

void Odometer::Save() {
  sinceSave_ = 0.0f;
  engine::Preferences::Of(engine()).scrambled().SetFloat(KEY_ODOMETER, static_cast<float>(meters_));
}

void Odometer::OnDestroy() { Save(); }

void Odometer::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void Odometer::Show() {
  engine::UILabel* label = lbOdometer.Get();
  if (!label) return;
  const bool miles = miles_;
  const double units = miles ? meters_ * Converter::METERS_TO_MI : meters_ * Converter::METERS_TO_KM;
  // For example, 1.29 units give 12 tenths and the text 1.2.
  const long long tenths = static_cast<long long>(std::floor(units * 10.0));
  if (tenths == shownTenths_ && int(miles) == shownUnit_) return;
  shownTenths_ = tenths;
  shownUnit_ = int(miles);
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%lld", tenths / 10, tenths % 10);
  label->text = text;
}

}  // namespace tarmac
