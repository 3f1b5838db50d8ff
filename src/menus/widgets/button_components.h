#pragma once
#include "platform/core/component.h"

namespace engine {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace engine

namespace tarmac {

// Lets code reach a button's label, sprite and widget from the button's object.
class ButtonComponents : public engine::Component {
 public:
  engine::Ref<engine::UILabel> label;
  engine::Ref<engine::UISprite> sprite;
  engine::Ref<engine::UIWidget> widget;
};

}  // namespace tarmac
