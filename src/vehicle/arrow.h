#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace tarmac {

// The course's 3D guide arrow, kept in front of the camera: every frame it turns smoothly
// toward the active waypoint. An invisible guide object on the camera does the turning,
// so the arrow's own rotation is always relative to the camera's view.
class Arrow : public engine::Component {
 public:
  static constexpr const char* HELPER_NAME = "Arrow Helper";

  // Placements, held by their objects: the active waypoint, the main camera, the guide
  // object on `from` (rebuilt by Init()) and the arrow's own.
  engine::Ref<engine::GameObject> to;
  engine::Ref<engine::GameObject> from;
  engine::Ref<engine::GameObject> arrowHelper;
  engine::Ref<engine::GameObject> myTransform;
  // Rate of the turn toward the target, per second.
  float rotationSpeed = 8.0f;
  // Where the arrow sits under the camera, in the camera's own axes (metres).
  engine::Vec3 offsetFromCamera{0.0f, 0.3f, 4.5f};

  // Destroys the guide object and builds a new one on `from`, looking along its forward axis.
  void Init();
  // Puts the arrow under `camera` at `offsetFromCamera` (the course scene holds it at the
  // root) and starts the turn from the camera's forward direction.
  void AttachTo(engine::Transform& camera);

  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace tarmac
