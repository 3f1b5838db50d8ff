/*
 * Fits a UI root to the screen and keeps it registered with the UISystem. PixelsPerUnitFor picks
 * the scale, UpdateScale stores it and writes the transform, and the sizes in units derive from
 * the stored values. Enabling also scales at once, ahead of the next layout.
 */
#include "platform/ui/ui_root.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace engine {

std::vector<UIRoot*> UIRoot::List(Engine& engine) {
  UISystem* ui = UISystem::Find(engine);
  return ui ? ui->roots() : std::vector<UIRoot*>{};
}

Rect UIRoot::rectInUnits() const {
  Vec2 s = sizeInUnits();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

float UIRoot::PixelsPerUnitFor(Vec2 screen, Vec2 reference, UIScaleMode mode) {
  reference = glm::max(reference, Vec2(1));
  const float byHeight = screen.y / reference.y, byWidth = screen.x / reference.x;
  // A 2560 x 1080 screen with a 1280 x 720 reference has byWidth 2 and byHeight 1.5, so FitInside
  // takes 1.5. The floor keeps the result above zero, as sizeInUnits divides by it.
  switch (mode) {
    case UIScaleMode::FitWidth: return std::max(byWidth, 1e-4f);
    case UIScaleMode::FitInside: return std::max(std::min(byWidth, byHeight), 1e-4f);
    case UIScaleMode::FitHeight: break;
  }
  return std::max(byHeight, 1e-4f);
}

void UIRoot::UpdateScale(Vec2 screenPixels) {
  screen_ = glm::max(screenPixels, Vec2(1));
  pixelsPerUnit_ = PixelsPerUnitFor(screen_, Vec2(referenceWidth, referenceHeight), scaleMode);
  const Vec3 pos(screen_.x * 0.5f, screen_.y * 0.5f, 0), scale(pixelsPerUnit_, pixelsPerUnit_, 1);
  // Only on change: every move bumps the transform versions of the whole UI.
  if (transform().localPosition() != pos) transform().SetLocalPosition(pos);
  if (transform().localScale() != scale) transform().SetLocalScale(scale);
}

void UIRoot::OnEnable() {
  UISystem& ui = UISystem::Of(engine());
  ui.RegisterRoot(this);
  UpdateScale(ui.screenSize());
}

void UIRoot::OnDisable() {
  if (UISystem* ui = UISystem::Find(engine())) ui->UnregisterRoot(this);
}

}  // namespace engine
