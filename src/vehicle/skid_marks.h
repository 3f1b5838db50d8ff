#pragma once
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Mesh;
class VehiclePhysics;
}  // namespace engine

namespace tarmac {

// Dark tyre marks on the road behind a wheel that slides: on the player car next to its
// VehiclePhysics. The marks are one mesh of MAX_SEGMENTS quads made once, in world space
// on an object of their own; a sliding wheel writes the next quad of the ring, the oldest
// mark giving way, so the number alive is bounded and nothing is allocated per frame.
// The mesh is sent again only in frames that added a mark.
class SkidMarks : public engine::Component {
 public:
  static constexpr int MAX_SEGMENTS = 600;
  // A wheel marks the road past either slip, above walking pace.
  float minSlipRatio = 0.25f;
  float minSlipAngleDeg = 9.0f;
  float minSpeedMps = 2.0f;
  float markWidthM = 0.19f;
  // Marks shorter than this wait for the wheel to move on.
  float minSegmentM = 0.25f;

  int segmentsWritten() const { return written_; }
  // Marks on the road now (at most MAX_SEGMENTS).
  int segmentsAlive() const { return written_ < MAX_SEGMENTS ? written_ : MAX_SEGMENTS; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void AddSegment(engine::Vec3 from, engine::Vec3 to, engine::Vec3 normal);

  engine::Ref<engine::VehiclePhysics> car_;
  engine::Ref<engine::GameObject> marks_;
  std::shared_ptr<engine::Mesh> mesh_;
  std::array<bool, 4> sliding_{};
  std::array<engine::Vec3, 4> last_{};
  int written_ = 0;
};

}  // namespace tarmac
