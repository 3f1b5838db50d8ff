#pragma once
#include "platform/core/component.h"

namespace tarmac {

// Marker: its object is kept across scene loads. It marks the object when it is
// created (in Awake), so a later single-mode load, which replaces every loaded scene,
// leaves the object alone. The managers' objects of the start scene carry it.
class DontDestroyOnLoad : public engine::Component {
 public:
  static constexpr const char* TYPE_NAME = "DontDestroyOnLoad";
  void Awake() override;
};

}  // namespace tarmac
