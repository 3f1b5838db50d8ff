#include "platform/physics/physics_components.h"

#include <type_traits>

#include "platform/core/component_registration.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

namespace {
using nlohmann::json;

// A scene-file field written through the component's setter.
template <typename T, typename V>
auto Setter(void (T::*set)(V)) {
  return [set](T& c, const json& j, FieldContext& ctx, std::string& err) {
    std::decay_t<V> value{};
    if (!FieldTraits<std::decay_t<V>>::Read(j, value, ctx, err)) return false;
    (c.*set)(value);
    return true;
  };
}

template <typename T>
void ColliderFields(ComponentTypeBuilder<T>& b) {
  b.Custom("isTrigger", Setter<T, bool>(&Collider::SetTrigger))
      .Custom("center", Setter<T, Vec3>(&Collider::SetCenter))
      .Custom("friction",
              [](T& c, const json& j, FieldContext&, std::string& err) {
                if (!j.is_number()) return err = "expected a number", false;
                PhysicMaterial m = c.material();
                m.friction = j.get<float>();
                c.SetMaterial(m);
                return true;
              })
      .Custom("bounciness",
              [](T& c, const json& j, FieldContext&, std::string& err) {
                if (!j.is_number()) return err = "expected a number", false;
                PhysicMaterial m = c.material();
                m.bounciness = j.get<float>();
                c.SetMaterial(m);
                return true;
              })
      .Custom("material", [](T& c, const json& j, FieldContext&, std::string& err) {
        if (!j.is_object()) return err = "expected {\"friction\": f, \"bounciness\": b}", false;
        PhysicMaterial m = c.material();
        m.friction = j.value("friction", m.friction);
        m.bounciness = j.value("bounciness", m.bounciness);
        c.SetMaterial(m);
        return true;
      });
}

bool ReadMeshArrays(MeshCollider& c, const json& j, std::string& err) {
  if (!j.is_object() || !j.contains("vertices") || !j.contains("indices"))
    return err = "expected {\"vertices\": [[x,y,z]...], \"indices\": [...]}", false;
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  for (auto& v : j["vertices"]) {
    if (!v.is_array() || v.size() != 3) return err = "a vertex is not [x, y, z]", false;
    vertices.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  }
  for (auto& i : j["indices"]) {
    if (!i.is_number_unsigned()) return err = "indices must be non-negative integers", false;
    indices.push_back(i.get<std::uint32_t>());
  }
  c.SetMeshData(std::move(vertices), std::move(indices));
  return c.mesh() != nullptr || (err = "bad mesh", false);
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  EnumNames::Register<RigidbodyInterpolation>({"None", "Interpolate"});
  registry.Register<Rigidbody>("Rigidbody")
      .Custom("mass", Setter(&Rigidbody::SetMass))
      .Custom("drag", Setter(&Rigidbody::SetDrag))
      .Custom("angularDrag", Setter(&Rigidbody::SetAngularDrag))
      .Custom("useGravity", Setter(&Rigidbody::SetUseGravity))
      .Custom("isKinematic", Setter(&Rigidbody::SetKinematic))
      .Custom("interpolation", Setter(&Rigidbody::SetInterpolation))
      .Custom("constraints", Setter(&Rigidbody::SetConstraints))
      .Custom("freezeRotation", Setter(&Rigidbody::SetFreezeRotation))
      .Custom("centerOfMass", Setter(&Rigidbody::SetCenterOfMass));

  auto box = registry.Register<BoxCollider>("BoxCollider");
  ColliderFields(box);
  box.Custom("size", Setter(&BoxCollider::SetSize));

  auto sphere = registry.Register<SphereCollider>("SphereCollider");
  ColliderFields(sphere);
  sphere.Custom("radius", Setter(&SphereCollider::SetRadius));

  auto capsule = registry.Register<CapsuleCollider>("CapsuleCollider");
  ColliderFields(capsule);
  capsule.Custom("radius", Setter(&CapsuleCollider::SetRadius))
      .Custom("height", Setter(&CapsuleCollider::SetHeight))
      .Custom("direction", Setter(&CapsuleCollider::SetDirection));

  auto mesh = registry.Register<MeshCollider>("MeshCollider");
  ColliderFields(mesh);
  mesh.Custom("convex", Setter(&MeshCollider::SetConvex))
      .Custom("mesh", [](MeshCollider& c, const json& j, FieldContext&, std::string& err) {
        return ReadMeshArrays(c, j, err);
      });
}

}  // namespace engine
