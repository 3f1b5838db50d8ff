#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Mesh;
class MeshRenderer;
class ModelRenderer;
class VehicleDamage;
}  // namespace engine

namespace tarmac {

// Shows the car's VehicleDamage on its body: the body renderer gets a mesh of its own,
// handed to the damage as the vertices it dents (in the car's own space) and updated
// whenever the damage moves them, dents and repairs alike; its faces' normals follow, so
// a dent catches the light. Past `crackAtM` of deformation the windows show cracked
// glass (`crackedWindowsModel`) until the repair brings the body back under it.
// Work happens only in frames where the damage changed: nothing is allocated per frame.
class CarDamageLook : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> body;
  engine::Ref<engine::ModelRenderer> windows;
  std::string crackedWindowsModel;
  float crackAtM = 0.08f;

  bool cracked() const { return cracked_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnDented(const std::vector<engine::Vec3>& carSpaceVertices);
  void SetCracked(bool cracked);

  engine::Ref<engine::VehicleDamage> damage_;
  std::shared_ptr<engine::Mesh> mesh_;
  engine::Mat4 carToBody_{1};
  std::string intactWindowsModel_;
  bool cracked_ = false;
  bool listening_ = false;
};

}  // namespace tarmac
