/*
 * Binds scene-file JSON fields to the setters of the physics components. The helper templates
 * build callables that parse a value, return false with a message in `err` when it does not fit,
 * and reach the setter only after parsing succeeded, so a refused field leaves the component
 * unchanged. The mesh field differs: its arrays go to the setter first and the stored result is
 * checked afterwards. The four collider types share one set of fields and then add those of their
 * own shape.
 */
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
    // The decay strips const and reference from the setter's parameter type, so a setter taking
    // `const Vec3&` still gets a plain Vec3 here that can be filled.
    std::decay_t<V> value{};
    if (!FieldTraits<std::decay_t<V>>::Read(j, value, ctx, err)) return false;
    (c.*set)(value);
    return true;
  };
}

// A number written through the component's setter, only when it is inside `range`.
template <typename T>
auto RangedSetter(float (T::*get)() const, void (T::*set)(float), FieldRange range) {
  // Starts from the component's own value: a refused number names it as the default kept.
  return [get, set, range](T& c, const json& j, FieldContext&, std::string& err) {
    float value = (c.*get)();
    if (!ReadNumber(j, value, range, err)) return false;
    (c.*set)(value);
    return true;
  };
}

// A collider's size: each extent in 0 .. MAX_EXTENT metres.
constexpr float MAX_EXTENT = 100000.0f;
template <typename T>
auto SizeSetter(void (T::*set)(Vec3)) {
  return [set](T& c, const json& j, FieldContext&, std::string& err) {
    Vec3 value;
    // Writes three floats starting at x, which relies on Vec3 holding x, y and z next to each
    // other.
    if (!ReadFloats(j, &value.x, 3, err)) return false;
    // Both ends are allowed, so an extent of 0 passes. One bad extent refuses the whole size, and
    // the setter is not called.
    for (int i = 0; i < 3; ++i)
      if (value[i] < 0 || value[i] > MAX_EXTENT) return err = "each extent must be 0 .. 100000; keeps the default", false;
    (c.*set)(value);
    return true;
  };
}

template <typename T>
void ColliderFields(ComponentTypeBuilder<T>& b) {
  // T is spelled out because the setters belong to Collider: deduction from
  // `&Collider::SetTrigger` would pick Collider as T, and the callable would then take a Collider
  // instead of the registered type.
  b.Custom("isTrigger", Setter<T, bool>(&Collider::SetTrigger))
      .Custom("center", Setter<T, Vec3>(&Collider::SetCenter))
      .Custom("friction",
              [](T& c, const json& j, FieldContext&, std::string& err) {
                // Starts from the current material, so the other value survives: friction 0.3 read
                // onto {0.6, 0.5} gives {0.3, 0.5}. Starting from a fresh PhysicMaterial would
                // reset bounciness to 0.
                PhysicMaterial m = c.material();
                if (!ReadNumber(j, m.friction, {0, 10}, err)) return false;
                c.SetMaterial(m);
                return true;
              })
      .Custom("bounciness",
              [](T& c, const json& j, FieldContext&, std::string& err) {
                PhysicMaterial m = c.material();
                if (!ReadNumber(j, m.bounciness, {0, 1}, err)) return false;
                c.SetMaterial(m);
                return true;
              })
      .Custom("material", [](T& c, const json& j, FieldContext&, std::string& err) {
        if (!j.is_object()) return err = "expected {\"friction\": f, \"bounciness\": b}", false;
        PhysicMaterial m = c.material();
        // Both keys are optional, and a missing one keeps its current value. Changes stay in the
        // local copy until both have passed, so a bad bounciness also discards a good friction.
        if (auto f = j.find("friction"); f != j.end() && !ReadNumber(*f, m.friction, {0, 10}, err)) return false;
        if (auto b = j.find("bounciness"); b != j.end() && !ReadNumber(*b, m.bounciness, {0, 1}, err)) return false;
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
    Vec3 p;
    if (!ReadFloats(v, &p.x, 3, err)) return err = "a vertex: " + err, false;
    vertices.push_back(p);
  }
  for (auto& i : j["indices"]) {
    // The JSON library stores integers without a minus sign as unsigned, so -1 and 2.0 are both
    // refused here.
    if (!i.is_number_unsigned()) return err = "indices must be non-negative integers", false;
    indices.push_back(i.get<std::uint32_t>());
  }
  c.SetMeshData(std::move(vertices), std::move(indices));
  // PhysicsMesh::Create returns null for input it rejects, such as an index past the last vertex,
  // and SetMeshData stores that null. Checking the stored mesh is therefore how the failure shows;
  // by then the previous mesh is already gone.
  return c.mesh() != nullptr || (err = "bad mesh", false);
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  EnumNames::Register<RigidbodyInterpolation>({"None", "Interpolate"});
  // The mass range starts above zero because Bullet treats a mass of 0 as an immovable body.
  registry.Register<Rigidbody>("Rigidbody")
      .Custom("mass", RangedSetter(&Rigidbody::mass, &Rigidbody::SetMass, {0.001, 1e7}))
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
  box.Custom("size", SizeSetter(&BoxCollider::SetSize));

  auto sphere = registry.Register<SphereCollider>("SphereCollider");
  ColliderFields(sphere);
  sphere.Custom("radius", RangedSetter(&SphereCollider::radius, &SphereCollider::SetRadius, {0, MAX_EXTENT}));

  auto capsule = registry.Register<CapsuleCollider>("CapsuleCollider");
  ColliderFields(capsule);
  capsule.Custom("radius", RangedSetter(&CapsuleCollider::radius, &CapsuleCollider::SetRadius, {0, MAX_EXTENT}))
      .Custom("height", RangedSetter(&CapsuleCollider::height, &CapsuleCollider::SetHeight, {0, MAX_EXTENT}))
      .Custom("direction", Setter(&CapsuleCollider::SetDirection));

  auto mesh = registry.Register<MeshCollider>("MeshCollider");
  ColliderFields(mesh);
  // SetMeshData reads the convex flag as it stands at that moment: an empty index list is accepted
  // only when convex is already set. For a mesh with valid triangles either order ends in the same
  // shape, since PhysicsMesh builds the other kind on first use.
  mesh.Custom("convex", Setter(&MeshCollider::SetConvex))
      .Custom("mesh", [](MeshCollider& c, const json& j, FieldContext&, std::string& err) {
        return ReadMeshArrays(c, j, err);
      });
}

}  // namespace engine
