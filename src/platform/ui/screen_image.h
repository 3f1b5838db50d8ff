#pragma once
#include <string>

#include "platform/ui/ui_widget.h"

namespace engine {

// The engine's own plain picture element (screens that are not built from toolkit
// widgets, such as the consent screen): one atlas sprite, optionally kept at its own
// aspect ratio inside the element's rectangle.
class ScreenImage : public UIWidget {
 public:
  std::string sprite;
  bool preserveAspect = true;

  void SetSprite(std::string name) { sprite = std::move(name); }
  void Fill(UIDrawContext& ctx) override;
};

}  // namespace engine
