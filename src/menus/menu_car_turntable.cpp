/*
 * Paints the menu car once at start and then turns it a little each frame until its turning time
 * is used up.
 */
#include "menus/menu_car_turntable.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/model_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/storage/scrambled_preference_store.h"
#include "vehicle/car_status.h"

namespace tarmac {

engine::Color MenuCarTurntable::StoredCarColor() {
  engine::ScrambledPreferenceStore& store = engine::Preferences::Of(engine()).scrambled();
  // Each channel falls back on its own, so a partly stored colour mixes with the default; alpha is
  // fixed at 1.
  return engine::Color(store.GetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_R, defaultCarColor.x),
                       store.GetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_G, defaultCarColor.y),
                       store.GetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_B, defaultCarColor.z), 1.0f);
}

void MenuCarTurntable::Start() {
  if (engine::ModelRenderer* renderer = body.Get()) renderer->SetColor(StoredCarColor());
}

void MenuCarTurntable::Update() {
  if (!turning()) return;
  // Real time: the menu turns the same whatever the game's time scale was left at.
  const float dt = engine().time().unscaledDeltaTime();
  turned_ += dt;
  const engine::Vec3 euler = transform().localEulerAngles();
  // With the defaults, 9 degrees per second for 40 seconds adds up to 360, about one full turn.
  transform().SetLocalEulerAngles({euler.x, euler.y + degreesPerSecond * dt, euler.z});
}

}  // namespace tarmac
