#include "platform/runtime/ui_object_locator.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widget.h"

namespace engine {

std::optional<Vec2> LocateUIObject(Engine& engine, const std::string& name) {
  UISystem* ui = UISystem::Find(engine);
  if (!ui) return std::nullopt;
  const auto& items = ui->layout().items();
  // Items are in drawing order, so the last match is the one a finger would reach.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    UIWidget* w = it->widget.Get();
    if (!w || w->gameObject()->name() != name || !w->isVisible()) continue;
    Vec3 c = w->worldCenter();
    return Vec2(c.x, c.y);
  }
  return std::nullopt;
}

}  // namespace engine
