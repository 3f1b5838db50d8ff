#pragma once
// Body damage: an impact dents the body mesh around the point of contact, deeper the
// harder the hit; with `repairing` set the dents grow back over the following frames.
//
// The component works on a copy of the body mesh's vertices (the car object's local
// space) handed to it with SetMeshVertices; whoever draws the body reads vertices() when
// meshVersion() changes, or listens to meshChanged, and uploads them.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace engine {

class ComponentRegistry;

class VehicleDamage : public Component {
 public:
  // Set to restore the body; cleared by the component once every dent is gone.
  bool repairing = false;

  // Impacts below this strength (m/s of velocity change) leave no mark.
  float minImpactMps = 2.0f;
  // Dent depth per m/s of impact strength above the minimum, and the deepest dent.
  float depthPerMps = 0.012f;
  float maxDepthM = 0.25f;
  // Vertices within this distance of the impact move, the nearest the most.
  float radiusM = 0.6f;
  // How fast a repair moves the vertices back, m/s.
  float repairMps = 0.5f;

  // Raised at most once per frame, after the vertices changed.
  Event<const std::vector<Vec3>&> meshChanged;

  void SetMeshVertices(std::vector<Vec3> vertices);
  const std::vector<Vec3>& vertices() const { return current_; }
  const std::vector<Vec3>& originalVertices() const { return original_; }
  unsigned meshVersion() const { return version_; }
  // Largest distance of any vertex from where it belongs.
  float MaxDeformationM() const;

  // Dents the body at `localPoint`, pushing along `localDirection` (into the body).
  void ApplyImpact(Vec3 localPoint, Vec3 localDirection, float strengthMps);

  void OnCollisionEnter(const Collision& collision) override;
  void Update() override;
  void LateUpdate() override;

  static void Register(ComponentRegistry& registry);

 private:
  float BodyMass() const;

  std::vector<Vec3> original_;
  std::vector<Vec3> current_;
  unsigned version_ = 0;
  bool changed_ = false;
};

}  // namespace engine
