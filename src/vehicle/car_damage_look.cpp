/*
 * Lets damage reshape one car's body mesh and swap its window model. Start clones the mesh, gives
 * its vertices in car space to the VehicleDamage and subscribes; a change then reaches OnDented,
 * which maps the points back to body space, rebuilds the normals and decides on cracked glass.
 * Both directions use one transform taken in Start, so the body must keep its place relative to
 * the car.
 */
#include "vehicle/car_damage_look.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/vehicle/vehicle_damage.h"

namespace tarmac {

void CarDamageLook::Start() {
  damage_ = GetComponent<engine::VehicleDamage>();
  engine::VehicleDamage* damage = damage_.Get();
  engine::MeshRenderer* renderer = body.Get();
  if (!damage || !renderer || !renderer->mesh()) {
    engine::Log::Warning("CarDamageLook needs a VehicleDamage and a body renderer with a mesh", gameObject());
    return;
  }
  // Remembered before any swap, so a repair can put this model back.
  if (engine::ModelRenderer* glass = windows.Get()) intactWindowsModel_ = glass->model();
  // A copy of its own: the shared body mesh of every other car stays as it is.
  mesh_ = renderer->mesh()->Clone();
  renderer->SetMesh(mesh_);
  const engine::Mat4 bodyToCar = transform().worldToLocalMatrix() * renderer->transform().localToWorldMatrix();
  carToBody_ = glm::inverse(bodyToCar);
  const auto& vertices = mesh_->Data().vertices;
  std::vector<engine::Vec3> carSpace;
  carSpace.reserve(vertices.size());
  for (const auto& v : vertices) carSpace.push_back(engine::Vec3(bodyToCar * engine::Vec4(v.position, 1)));
  damage->SetMeshVertices(std::move(carSpace));
  // Registered with `this` as owner, the key OnDestroy uses to remove the callback, which would
  // otherwise outlive the object it captures.
  damage->meshChanged.Add([this](const std::vector<engine::Vec3>& v) { OnDented(v); }, this);
  listening_ = true;
}

void CarDamageLook::OnDestroy() {
  if (!listening_) return;
  if (engine::VehicleDamage* damage = damage_.Get()) damage->meshChanged.RemoveOwner(this);
  listening_ = false;
}

void CarDamageLook::OnDented(const std::vector<engine::Vec3>& carSpace) {
  if (!mesh_) return;
  engine::MeshData& data = mesh_->MutableData();
  // Points are matched to vertices by index, so a differing count can't be applied.
  if (carSpace.size() != data.vertices.size()) return;
  for (size_t i = 0; i < carSpace.size(); ++i)
    data.vertices[i].position = engine::Vec3(carToBody_ * engine::Vec4(carSpace[i], 1));
  // Flat-shaded faces: each triangle's normal from its moved corners, turned the way the
  // face looked before, so lighting shows the dent and culling keeps the same side.
  for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    auto& a = data.vertices[data.indices[i]];
    auto& b = data.vertices[data.indices[i + 1]];
    auto& c = data.vertices[data.indices[i + 2]];
    engine::Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    const float len = glm::length(n);
    // A triangle squashed to almost no area has no direction to normalise; its old normal stays.
    if (len < 1e-9f) continue;
    n /= len;
    if (glm::dot(n, a.normal) < 0) n = -n;
    a.normal = b.normal = c.normal = n;
  }
  mesh_->MarkDirty();
  if (engine::VehicleDamage* damage = damage_.Get()) SetCracked(damage->MaxDeformationM() >= crackAtM);
}

void CarDamageLook::SetCracked(bool cracked) {
  if (cracked == cracked_) return;
  // Recorded even when no cracked model is set, so cracked() still reports the state.
  cracked_ = cracked;
  engine::ModelRenderer* glass = windows.Get();
  if (!glass || crackedWindowsModel.empty()) return;
  glass->SetModel(cracked ? crackedWindowsModel : intactWindowsModel_);
}

}  // namespace tarmac
