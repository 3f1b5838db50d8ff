#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "vehicle/arrow.h"
#include "vehicle/waypoint.h"

namespace tarmac {

// The checkpoint course: its waypoints in hierarchy order, exactly one shown at a time.
// Reaching the shown one shows the next; after the last the course starts again at the
// first. The active index is mirrored into the scene flow so that a trip to the workshop
// comes back to the same waypoint.
class Checkpoints : public engine::Component {
 public:
  static constexpr const char* ERROR_INDEX_PREFIX = "Se ha intentado activar el checkpoint con indice ";
  static constexpr const char* ERROR_INDEX_SUFFIX = " pero no existe";
  static constexpr const char* ERROR_NO_WAYPOINTS = "Checkpoint course without waypoints: ";

  // The arrow of the course created last, for the pause menu's ShowArrow / HideArrow.
  static engine::Ref<Arrow> arrowStatic;
  // The course created last (the HUD's lap clock binds to it).
  static engine::Ref<Checkpoints> current;

  std::vector<engine::Ref<Waypoint>> checkpoints;
  engine::Ref<Arrow> arrow;
  int currentCheckpointIndex = 0;

  // Raised with the index of each waypoint reached, before the next one is shown.
  engine::Event<int> OnWaypointReached;

  void ActivateCheckpointByIndex(int index);
  void ActivateNext();
  static void ShowArrow();
  static void HideArrow();

  // The number of waypoints on the course.
  int count() const { return static_cast<int>(checkpoints.size()); }

  void Awake() override;
  void Start() override;
};

}  // namespace tarmac
