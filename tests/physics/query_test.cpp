/*
 * Asks the physics world what a ray, a swept sphere or a spherical region touches, and checks that
 * primitive and mesh colliders rest and are found where their sizes say. Colliders that were just
 * created are expected to answer a query without a step. A static collider that is later moved or
 * rescaled is expected at its new place only after a Step or, in a world that does not watch for
 * such changes, after SyncStaticColliders.
 */
#include <future>

#include "physics_test_util.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"

namespace engine::physicstest {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayReportsPointNormalDistanceAndCollider) {
  GameObject* wall = StaticBox("Wall", {0, 0, 10}, {4, 4, 1});
  // The wall is centred at z = 10 and 1 thick, so its near face is at 9.5. With a direction of
  // length 2 the distance must still come out in metres, 9.5 and not 4.75.
  auto hit = physics->Raycast({0, 0, 0}, {0, 0, 2}, 100);  // direction need not be unit
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit->collider, wall->GetComponent<BoxCollider>());
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 9.0f));  // too short
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 0}, 100));   // no direction
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, -1}, 100));
}

// The near faces lie at 4.5 (Zone), 9.5 (Glass) and 19.5 (Wall) on one line, so the name of the
// nearest hit tells which colliders the query left out.
TEST_F(QueryTest, RaySkipsTriggersAndLayersOutsideItsMask) {
  TriggerBox("Zone", {0, 0, 5}, {4, 4, 1});
  StaticBox("Glass", {0, 0, 10}, {4, 4, 1}, 5);
  StaticBox("Wall", {0, 0, 20}, {4, 4, 1}, 0);
  auto nearest = physics->Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->collider->gameObject()->name(), "Glass");
  // A layer number is a bit position in the mask: clearing bit 5 hides Glass and leaves Wall on
  // layer 0 visible. The mask 0u further down admits no layer, so nothing is hit.
  auto masked = physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, ALL_LAYERS & ~(1u << 5));
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->collider->gameObject()->name(), "Wall");
  auto withTriggers = physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, ALL_LAYERS, true);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->collider->gameObject()->name(), "Zone");
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, 0u));
}

TEST_F(QueryTest, RayNamesTheChildColliderOfABodyAndCanIgnoreTheBody) {
  GameObject* car = t.Create("Car");
  car->transform().SetPosition({0, 0, 10});
  for (float x : {-2.0f, 2.0f}) {
    GameObject* part = t.Create(x < 0 ? "Left" : "Right");
    part->transform().SetParent(&car->transform(), false);
    part->transform().SetLocalPosition({x, 0, 0});
    part->AddComponent<BoxCollider>();
  }
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  StaticBox("Wall", {0, 0, 20}, {10, 4, 1});
  // The ray runs at x = 2, through the middle of the right part and well clear of the left one.
  // The hit names the child that owns the collider, while its rigidbody is the one on the parent.
  auto right = physics->Raycast({2, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->collider->gameObject()->name(), "Right");
  EXPECT_EQ(right->rigidbody, rb);
  RaycastQuery q;
  q.origin = {2, 0, 0};
  // Skipping the body skips its child colliders too, so the same ray goes on to the wall behind
  // them.
  q.ignoreBody = rb;
  auto past = physics->Raycast(q);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->collider->gameObject()->name(), "Wall");
}

TEST_F(QueryTest, MovedOrRescaledStaticCollidersAreFoundAtTheNextStep) {
  GameObject* wall = StaticBox("Wall", {0, 0, 10}, {4, 4, 1});
  Step();
  wall->transform().SetPosition({0, 0, 20});
  Step();
  auto moved = physics->Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(moved);
  // The centre is now at 20 and half the thickness is 0.5, so the face is at 19.5.
  EXPECT_NEAR(moved->distance, 19.5f, 1e-3f);
  wall->transform().SetLocalScale({1, 1, 4});  // now 4 m thick
  Step();
  auto thick = physics->Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(thick);
  // Scale 4 on a size of 1 gives a half thickness of 2, and 20 - 2 = 18.
  EXPECT_NEAR(thick->distance, 18.0f, 1e-3f);
  // Moving and scaling must update the one collider in the world, not leave a stale copy beside
  // it.
  EXPECT_EQ(physics->staticColliderCount(), 1u);

  // A world that does not watch its static colliders is told.
  engine::testing::TestEngine quiet;
  PhysicsWorldDef def;
  def.watchStaticColliders = false;
  // A second engine with its own world, so the setting does not touch the fixture's world.
  auto* still = quiet->AddSystem(std::make_unique<PhysicsWorld>(quiet.engine(), def));
  GameObject* post = quiet.Create("Post");
  post->AddComponent<BoxCollider>();
  quiet.Step(2, STEP);
  post->transform().SetPosition({0, 0, 5});
  quiet.Step(2, STEP);
  auto old = still->Raycast({0, 0, -10}, {0, 0, 1}, 100);
  ASSERT_TRUE(old);
  EXPECT_NEAR(old->point.z, -0.5f, 1e-3f);  // still where it was
  still->SyncStaticColliders();
  auto found = still->Raycast({0, 0, -10}, {0, 0, 1}, 100);
  ASSERT_TRUE(found);
  // The post is centred at z = 5 and reaches 0.5 to each side, so the face is at 4.5 once
  // synchronised.
  EXPECT_NEAR(found->point.z, 4.5f, 1e-3f);
}

TEST_F(QueryTest, SphereCastAndOverlapSphere) {
  StaticBox("Post", {1.2f, 0, 10}, {1, 4, 1});
  // A thin ray misses the post; a sphere of radius 1 swept along the same line touches it.
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100));
  // The post spans x from 0.7 to 1.7, so its nearest edge is 0.7 from the line. The sphere touches
  // that edge when its centre is at z = 9.5 - sqrt(1 - 0.7²), about 8.79, which lies within the
  // loose bounds below.
  auto hit = physics->SphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name(), "Post");
  EXPECT_GT(hit->distance, 8.0f);
  EXPECT_LT(hit->distance, 9.6f);

  TriggerBox("Zone", {0, 0, -10}, {2, 2, 2});
  Rigidbody* crate = DynamicBox("Crate", {3, 0, -10});
  crate->SetUseGravity(false);
  // Sorted, because the test should not depend on the order in which overlaps are returned.
  auto names = [](const std::vector<Collider*>& v) {
    std::vector<std::string> out;
    for (Collider* c : v) out.push_back(c->gameObject()->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  // The sphere covers x from 0.3 to 2.7. Zone ends at 1 and Crate begins at 2.5, so it touches
  // both, and only the trigger flag decides whether Zone is listed.
  EXPECT_EQ(names(physics->OverlapSphere({1.5f, 0, -10}, 1.2f)), std::vector<std::string>{"Crate"});
  EXPECT_EQ(names(physics->OverlapSphere({1.5f, 0, -10}, 1.2f, ALL_LAYERS, true)),
            (std::vector<std::string>{"Crate", "Zone"}));
  EXPECT_TRUE(physics->OverlapSphere({50, 0, 0}, 1).empty());
}

TEST_F(QueryTest, CapsuleAndSphereBodiesRestAtTheirSize) {
  Ground();
  struct Case {
    std::string name;
    float restY;
  };
  GameObject* capsule = t.Create("Capsule");
  capsule->transform().SetPosition({0, 3, 0});
  auto* cc = capsule->AddComponent<CapsuleCollider>();
  cc->SetRadius(0.3f);
  cc->SetHeight(2);
  cc->SetDirection(0);  // lying along X
  capsule->AddComponent<Rigidbody>();
  GameObject* sphere = t.Create("Sphere");
  sphere->transform().SetPosition({5, 3, 0});
  sphere->transform().SetLocalScale({2, 2, 2});
  sphere->AddComponent<SphereCollider>();  // radius 0.5, scaled to 1
  sphere->AddComponent<Rigidbody>();
  // 150 steps are 3 s; the drop of under 3 m takes less than one, which leaves time to settle.
  Step(150);
  // Lying down, the capsule's centre rests one radius above the floor, whatever its height.
  EXPECT_NEAR(capsule->transform().position().y, 0.3f, 0.02f);
  EXPECT_NEAR(sphere->transform().position().y, 1.0f, 0.02f);
}

// A 20 × 20 m floor of two triangles at y = 0, and a square pyramid of base 2 and height 1.
std::vector<Vec3> FloorVertices() { return {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}; }
// Both triangles are wound so that their normals point up (+Y), and they share the diagonal from
// corner 0 to corner 2, which passes through the origin.
std::vector<std::uint32_t> FloorIndices() { return {0, 2, 1, 0, 3, 2}; }
// The base lies at y = 0 in mesh space, so a body of this shape resting on the ground has its
// position at y = 0.
std::vector<Vec3> Pyramid() { return {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}}; }

TEST_F(QueryTest, StaticTriangleMeshBuiltOnAWorkerThreadCarriesBodies) {
  // Create needs neither the engine nor the world, so it can run on another thread. The get()
  // below waits for it and hands the mesh over before any collider uses it.
  auto future = std::async(std::launch::async, [] { return PhysicsMesh::Create(FloorVertices(), FloorIndices()); });
  std::shared_ptr<PhysicsMesh> mesh = future.get();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->triangleCount(), 2u);
  GameObject* floor = t.Create("Floor");
  floor->AddComponent<MeshCollider>()->SetMesh(mesh);
  // Two colliders share the mesh; the second one is scaled.
  GameObject* big = t.Create("BigFloor");
  big->transform().SetPosition({100, -1, 0});
  big->transform().SetLocalScale({3, 1, 3});
  big->AddComponent<MeshCollider>()->SetMesh(mesh);

  auto down = physics->Raycast({2, 5, 3}, {0, -1, 0}, 10);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->point.y, 0.0f, 1e-4f);
  EXPECT_GE(down->triangleIndex, 0);
  EXPECT_EQ(down->collider->gameObject(), floor);
  // Scaled by 3 around x = 100, the copy covers x from 70 to 130 and z from -30 to 30. Unscaled it
  // would end at x = 110 and z = 10, so a hit here proves that the scale is applied per collider
  // and not to the shared mesh.
  auto far = physics->Raycast({125, 5, 25}, {0, -1, 0}, 10);  // only the scaled copy reaches there
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->point.y, -1.0f, 1e-4f);

  // Dropped at the origin, the box comes down across the shared diagonal and has to be carried by
  // both triangles.
  Rigidbody* box = DynamicBox("Box", {0, 2, 0});
  Step(100);
  EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
}

TEST_F(QueryTest, ConvexMeshBodyRestsOnItsOwnBaseWithoutTheMarginGap) {
  Ground();
  GameObject* go = t.Create("Cone");
  go->transform().SetPosition({0, 2, 0});
  auto* mc = go->AddComponent<MeshCollider>();
  mc->SetConvex(true);
  mc->SetMesh(PhysicsMesh::CreateConvex(Pyramid()));
  auto* rb = go->AddComponent<Rigidbody>();
  Step(150);
  EXPECT_NEAR(rb->position().y, 0.0f, 0.01f);  // its base at the floor, not 4 cm above
  // Its faces are where the mesh says (only the corners round off by the margin).
  auto side = physics->Raycast({0.5f, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(side);
  // The side face falls from the apex at (0, 1) to the base edge at x = 1, so at x = 0.5 its
  // height is 1 - 0.5 = 0.5.
  EXPECT_NEAR(side->point.y, 0.5f, 0.01f);
}

TEST_F(QueryTest, ConcaveMeshOnABodyFallsBackToItsHullWithAWarning) {
  Ground();
  GameObject* go = t.Create("Rock");
  go->transform().SetPosition({0, 2, 0});
  // SetConvex is not called here, so this is a plain triangle mesh on a moving body. The pyramid
  // equals its own hull, which is why it must still rest at y = 0, and the warning must come once
  // and not at every step.
  go->AddComponent<MeshCollider>()->SetMeshData(Pyramid(), {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2});
  auto* rb = go->AddComponent<Rigidbody>();
  Step(150);
  EXPECT_NEAR(rb->position().y, 0.0f, 0.01f);
  EXPECT_EQ(t.log.CountContaining("using its convex hull"), 1);
}

TEST_F(QueryTest, BadMeshDataIsLoggedAndGivesNoMesh) {
  // Index 7 is past the four floor vertices. The next two calls pass no data at all and a vertex
  // that is not a number. Each must return null and log one error, which makes the three counted
  // below.
  EXPECT_FALSE(PhysicsMesh::Create(FloorVertices(), {0, 1, 7}));
  EXPECT_FALSE(PhysicsMesh::Create({}, {}));
  EXPECT_FALSE(PhysicsMesh::Create({{0, NAN, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
  EXPECT_EQ(t.log.Count(LogLevel::Error), 3);
  GameObject* go = t.Create("Empty");
  go->AddComponent<MeshCollider>();
  // Handles the new collider without running a step; with no mesh it gets a warning and is not
  // counted as static geometry.
  physics->Flush();
  EXPECT_EQ(physics->staticColliderCount(), 0u);
  EXPECT_EQ(t.log.CountContaining("has no mesh"), 1);
}

}  // namespace
}  // namespace engine::physicstest
