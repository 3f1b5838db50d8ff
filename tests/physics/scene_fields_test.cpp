/*
 * Loads scenes written as JSON text and checks that the fields arrive in the physics components
 * and shape the simulation. The fixture registers the physics component types first, then a
 * SceneInstantiator builds the objects in the active scene, and activating the roots brings them
 * to life. The tests look objects up by name, read back their settings and step the world.
 */
#include <nlohmann/json.hpp>

#include "physics_test_util.h"
#include "platform/core/scene_instantiator.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_components.h"

namespace engine::physicstest {
namespace {

class SceneFieldsTest : public PhysicsTest {
 protected:
  // Runs after the base constructor has set up the engine, and before any test loads a scene that
  // names these types.
  SceneFieldsTest() { RegisterPhysicsComponents(t->registry()); }

  // Expects a scene without errors, built by a single instantiator step, and returns the first
  // root, or null if there is none. The objects belong to the world's scene, so the pointer is
  // used after the instantiator is gone. Malformed JSON makes parse throw.
  GameObject* Load(const char* text) {
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    SceneInstantiator inst(t.engine(), doc, "test.json", t->world().activeScene());
    inst.Step(0);
    EXPECT_EQ(inst.errorCount(), 0);
    for (GameObject* g : inst.roots()) t->world().ActivateTree(g);
    return inst.roots().empty() ? nullptr : inst.roots().front();
  }
};

TEST_F(SceneFieldsTest, SceneFilesBuildBodiesAndCollidersWithTheirFields) {
  // Crate lists its Rigidbody before its collider, the reverse of the order in DynamicBox, so a
  // body must also pick up a collider that is added after it.
  GameObject* root = Load(R"({"objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [40, 1, 40], "material": {"friction": 0.8, "bounciness": 0.1}}]},
    {"name": "Crate", "transform": {"position": [0, 3, 0]},
     "components": [
       {"type": "Rigidbody", "mass": 12.5, "drag": 0.2, "angularDrag": 0.3, "interpolation": "Interpolate",
        "freezeRotation": true, "centerOfMass": [0, -0.25, 0]},
       {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0]}]},
    {"name": "Zone", "components": [{"type": "SphereCollider", "radius": 3, "isTrigger": true}]},
    {"name": "Pole", "transform": {"position": [8, 0, 0]},
     "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 4, "direction": 1}]},
    {"name": "Ramp", "transform": {"position": [20, 0, 0]},
     "components": [{"type": "MeshCollider", "mesh": {"vertices": [[0,0,0],[4,0,0],[4,1,4],[0,1,4]],
                                                      "indices": [0,2,1,0,3,2]}}]}
  ]})");
  ASSERT_TRUE(root);
  auto* rb = t->Find("Crate")->GetComponent<Rigidbody>();
  ASSERT_TRUE(rb);
  EXPECT_FLOAT_EQ(rb->mass(), 12.5f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.2f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.3f);
  EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_EQ(rb->centerOfMass(), Vec3(0, -0.25f, 0));
  auto* floor = t->Find("Floor")->GetComponent<BoxCollider>();
  EXPECT_EQ(floor->size(), Vec3(40, 1, 40));
  EXPECT_FLOAT_EQ(floor->material().friction, 0.8f);
  EXPECT_FLOAT_EQ(floor->material().bounciness, 0.1f);
  EXPECT_TRUE(t->Find("Zone")->GetComponent<SphereCollider>()->isTrigger());
  EXPECT_FLOAT_EQ(t->Find("Pole")->GetComponent<CapsuleCollider>()->height(), 4.0f);
  ASSERT_TRUE(t->Find("Ramp")->GetComponent<MeshCollider>()->mesh());

  Step(100);
  // The floor's top is at -0.5 + 0.5 = 0 and the crate is 1 high, so it rests at 0.5; the lowered
  // centre of mass must not shift the reported position.
  EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);
  // The ramp rises from 0 at z = 0 to 1 at z = 4, so halfway, at z = 2, it is 0.5 high. x = 22 is
  // 2 m into its width of 4.
  auto onRamp = physics->Raycast({22, 5, 2}, {0, -1, 0}, 10);
  ASSERT_TRUE(onRamp);
  EXPECT_NEAR(onRamp->point.y, 0.5f, 1e-3f);
  EXPECT_EQ(physics->triggerCount(), 1u);
}

TEST_F(SceneFieldsTest, WrongFieldTypesAreReported) {
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"objects": [
    {"name": "Bad", "components": [{"type": "Rigidbody", "mass": "heavy"},
                                   {"type": "BoxCollider", "size": [1, 2]}]}]})"));
  // Built by hand, because Load itself expects an error count of zero.
  SceneInstantiator inst(t.engine(), doc, "bad.json", t->world().activeScene());
  inst.Step(0);
  // A text where a number belongs and two numbers where three belong: both are counted, so the
  // first error does not stop the loading.
  EXPECT_EQ(inst.errorCount(), 2);
}

}  // namespace
}  // namespace engine::physicstest
