#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_event_handler.h"

namespace tarmac {

// Localises a text element of the engine's own UI (ScreenText) by key. Without a key
// the element's own text serves as the key.
class UILocalizeCanvas : public engine::Component, public engine::UILocalizable {
 public:
  std::string key;
  bool mStarted = false;

  // Sets the element's text; an empty text changes nothing.
  void SetValue(const std::string& text);
  void OnLocalize() override;
  void Start() override;
  void OnEnable() override;
};

}  // namespace tarmac
