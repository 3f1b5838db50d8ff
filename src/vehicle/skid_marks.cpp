/*
 * Turns the path of each sliding wheel's contact point into quads of one prebuilt mesh. Start lays
 * out the vertices and indices; LateUpdate follows each wheel through sliding_ and last_ and hands
 * finished stretches to AddSegment, which overwrites the slot chosen by written_. Only vertex
 * positions and normals change afterwards.
 */
#include "vehicle/skid_marks.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vehicle_model.h"
#include "platform/vehicle/vehicle_physics.h"
#include "vehicle/wheel_slide.h"

namespace tarmac {

namespace {
engine::Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

void SkidMarks::Start() {
  car_ = GetComponent<engine::VehiclePhysics>();
  engine::MeshData data;
  data.vertices.resize(static_cast<size_t>(MAX_SEGMENTS) * 4);
  data.indices.reserve(static_cast<size_t>(MAX_SEGMENTS) * 6);
  const std::uint32_t rubber = engine::PackColor(engine::Color(0.09f, 0.09f, 0.1f, 1));
  // Until a slot is written its four corners coincide at the origin, so its triangles have no area
  // and draw nothing.
  for (auto& v : data.vertices) v = {engine::Vec3(0), engine::Vec3(0, 1, 0), rubber, engine::Vec2(0)};
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(MAX_SEGMENTS); ++i) {
    const std::uint32_t q = i * 4;
    // The winding relies on the corner order in AddSegment: with it, both triangles face along the
    // contact normal.
    data.indices.insert(data.indices.end(), {q, q + 2, q + 1, q, q + 3, q + 2});
  }
  mesh_ = engine::Mesh::Create(std::move(data), "skid_marks");
  engine::GameObject* marks = engine().CreateGameObject("SkidMarks");
  auto* renderer = marks->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh_);
  renderer->SetSharedMaterial(engine::Material::Create("SkidMarks", engine::MaterialShader::Lit));
  renderer->castShadows = false;
  marks_ = marks;
}

void SkidMarks::OnDestroy() {
  if (engine::GameObject* marks = marks_.Get()) engine().Destroy(marks);
}

void SkidMarks::LateUpdate() {
  engine::VehiclePhysics* car = car_.Get();
  const engine::VehicleModel* model = car ? car->model() : nullptr;
  if (!model || !mesh_) return;
  const SlideThresholds slide{minSlipRatio, minSlipAngleDeg, minSpeedMps};
  const float speed = model->ForwardSpeedMps();
  bool added = false;
  for (int i = 0; i < engine::VehicleModel::WHEELS; ++i) {
    const engine::WheelState& w = model->wheel(i);
    const bool slides = WheelSlides(w, speed, slide);
    const engine::Vec3 at = ToVec(w.contactPoint);
    if (!slides) {
      sliding_[i] = false;
      continue;
    }
    // The first sliding frame only records a starting point; otherwise a new mark would be joined
    // to the end of the previous one.
    if (!sliding_[i]) {
      sliding_[i] = true;
      last_[i] = at;
      continue;
    }
    // last_ stays put here, so short moves add up over frames until they reach minSegmentM.
    if (glm::length(at - last_[i]) < minSegmentM) continue;
    AddSegment(last_[i], at, ToVec(w.contactNormal));
    last_[i] = at;
    added = true;
  }
  if (added) mesh_->MarkDirty();
}

void SkidMarks::AddSegment(engine::Vec3 from, engine::Vec3 to, engine::Vec3 normal) {
  const engine::Vec3 along = to - from;
  engine::Vec3 side = glm::cross(normal, along);
  const float len = glm::length(side);
  // A zero normal, or movement along it, gives no sideways direction, and the division below would
  // blow up. The slot is not used up.
  if (len < 1e-6f) return;
  side *= markWidthM * 0.5f / len;
  // Just above the road, so the mark wins the depth test without fighting it.
  const engine::Vec3 lift = normal * 0.02f;
  auto& v = mesh_->MutableData().vertices;
  // With 600 segments, written_ 601 gives slot 1, vertices 4 to 7.
  const size_t q = static_cast<size_t>(written_ % MAX_SEGMENTS) * 4;
  v[q].position = from - side + lift;
  v[q + 1].position = from + side + lift;
  v[q + 2].position = to + side + lift;
  v[q + 3].position = to - side + lift;
  for (size_t k = 0; k < 4; ++k) v[q + k].normal = normal;
  ++written_;
}

}  // namespace tarmac
