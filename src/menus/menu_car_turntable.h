#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/math.h"

namespace engine {
class ModelRenderer;
}

namespace tarmac {

// The player's car on the main menu's stand: painted in the colour the player chose (the
// car's stored colour, else `defaultCarColor`) and turned slowly about the vertical.
// It turns for `turnSeconds` after the menu opens and then rests, so an idle menu has
// nothing moving and may stop redrawing.
class MenuCarTurntable : public engine::Component {
 public:
  engine::Ref<engine::ModelRenderer> body;
  engine::Color defaultCarColor{0.8f, 0.1f, 0.08f, 1};
  float degreesPerSecond = 9.0f;
  float turnSeconds = 40.0f;

  // The colour the body is painted in, read from the stored car colour.
  engine::Color StoredCarColor();
  bool turning() const { return turned_ < turnSeconds; }

  void Start() override;
  void Update() override;

 private:
  float turned_ = 0;
};

}  // namespace tarmac
