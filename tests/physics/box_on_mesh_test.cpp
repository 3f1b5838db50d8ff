// Boxes on triangle-mesh ground, as the city's streets and merged buildings are: they come
// to rest on the faces whatever their turn or tilt, slide down slopes, tip off ridges and
// stop at walls, never sinking into the mesh.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_mesh.h"

namespace engine::physicstest {
namespace {

using Height = std::function<float(float, float)>;

// A square of 12 x 12 quads of 2 m centred on the origin, at height y(x, z).
std::shared_ptr<PhysicsMesh> Grid(const Height& y) {
  constexpr int CELLS = 12;
  std::vector<Vec3> v;
  std::vector<std::uint32_t> idx;
  for (int i = 0; i <= CELLS; ++i)
    for (int k = 0; k <= CELLS; ++k) {
      const float x = i * 2.0f - CELLS, z = k * 2.0f - CELLS;
      v.push_back({x, y(x, z), z});
    }
  for (int i = 0; i < CELLS; ++i)
    for (int k = 0; k < CELLS; ++k) {
      const auto a = static_cast<std::uint32_t>(i * (CELLS + 1) + k), b = a + CELLS + 1;
      for (std::uint32_t q : {a, a + 1, b, b, a + 1, b + 1}) idx.push_back(q);
    }
  return PhysicsMesh::Create(std::move(v), std::move(idx));
}

struct Drop {
  const char* name;
  Height ground;
  Vec3 size, euler, start, velocity;
  bool settles;  // comes to rest near where it fell
};

// How far the box's deepest corner is below the ground under it.
float DeepestCorner(const Transform& box, Vec3 size, const Height& ground) {
  float deepest = 0;
  for (int n = 0; n < 8; ++n) {
    const Vec3 local((n & 1) ? size.x / 2 : -size.x / 2, (n & 2) ? size.y / 2 : -size.y / 2,
                     (n & 4) ? size.z / 2 : -size.z / 2);
    const Vec3 p = box.TransformPoint(local);
    if (std::abs(p.x) < 11.5f && std::abs(p.z) < 11.5f) deepest = std::max(deepest, ground(p.x, p.z) - p.y);
  }
  return deepest;
}

TEST(BoxOnMesh, BoxesRestSlideAndTipOnMeshGroundWithoutSinkingIn) {
  const Height flat = [](float, float) { return 0.0f; };
  const Height slope = [](float x, float) { return 0.45f * x; };                  // about 24 degrees
  const Height ridge = [](float x, float) { return 2.0f - 0.5f * std::abs(x); };  // a tent roof
  const Drop drops[] = {
      {"car hull flat", flat, {1.8f, 1.2f, 4.2f}, {0, 0, 0}, {0.3f, 1.5f, 0.2f}, {}, true},
      {"car hull turned across the seams", flat, {1.8f, 1.2f, 4.2f}, {0, 37, 0}, {1, 1.5f, 1}, {}, true},
      {"car hull sliding along", flat, {1.8f, 1.2f, 4.2f}, {0, 10, 0}, {0, 0.7f, -6}, {0, 0, 12}, false},
      {"prop on a corner", flat, {0.5f, 0.6f, 0.5f}, {35, 20, 40}, {-2, 2, 3}, {}, true},
      {"crate on an edge", flat, {1, 1, 1}, {0, 0, 45}, {4, 2, -3}, {}, true},
      {"crate down a slope", slope, {1, 1, 1}, {0, 0, 0}, {6, 4, 0}, {}, false},
      {"crate across a ridge", ridge, {1, 1, 3}, {0, 0, 0}, {0.2f, 3.5f, 0}, {}, false},
  };
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.name);
    engine::testing::TestEngine e;
    e->AddSystem(std::make_unique<PhysicsWorld>(e.engine()));
    e.Create("Ground")->AddComponent<MeshCollider>()->SetMesh(Grid(d.ground));
    GameObject* go = e.Create("Box");
    go->transform().SetPosition(d.start);
    go->transform().SetEulerAngles(d.euler);
    go->AddComponent<BoxCollider>()->SetSize(d.size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(50);
    rb->SetVelocity(d.velocity);
    float deepest = 0;
    for (int frame = 0; frame < 250; ++frame) {  // five seconds
      e.Step(1, STEP);
      deepest = std::max(deepest, DeepestCorner(go->transform(), d.size, d.ground));
    }
    EXPECT_LT(deepest, 0.12f);  // one step of a two-metre fall at most
    EXPECT_GT(rb->position().y, -1.0f);  // never through the ground
    if (d.settles) {
      EXPECT_LT(DeepestCorner(go->transform(), d.size, d.ground), 0.03f);
      EXPECT_LT(glm::length(rb->velocity()), 0.05f);
      EXPECT_NEAR(rb->position().x, d.start.x, 1.0f);
      EXPECT_NEAR(rb->position().z, d.start.z, 1.0f);
    }
  }
}

// A box driven into a wall of mesh triangles, as a car into a merged building, stops at it.
TEST(BoxOnMesh, ABoxDrivenIntoAMeshWallStopsAtItsFace) {
  engine::testing::TestEngine e;
  e->AddSystem(std::make_unique<PhysicsWorld>(e.engine()));
  e.Create("Ground")->AddComponent<MeshCollider>()->SetMesh(Grid([](float, float) { return 0.0f; }));
  // The wall: the plane x = 5, from the ground up 4 m, two triangles.
  e.Create("Wall")->AddComponent<MeshCollider>()->SetMesh(
      PhysicsMesh::Create({{5, 0, -6}, {5, 0, 6}, {5, 4, -6}, {5, 4, 6}}, {0, 1, 2, 2, 1, 3}));
  GameObject* go = e.Create("Hull");
  go->transform().SetPosition({0, 0.61f, 0});
  go->transform().SetEulerAngles({0, 80, 0});  // nose first, a little turned
  go->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4.2f});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(1300);
  for (int frame = 0; frame < 150; ++frame) {
    if (frame < 40) rb->SetVelocity({14, rb->velocity().y, 0});
    e.Step(1, STEP);
    float farthest = -1e9f;
    for (int n = 0; n < 8; ++n) {
      const Vec3 local((n & 1) ? 0.9f : -0.9f, (n & 2) ? 0.6f : -0.6f, (n & 4) ? 2.1f : -2.1f);
      farthest = std::max(farthest, go->transform().TransformPoint(local).x);
    }
    ASSERT_LT(farthest, 5.12f) << "frame " << frame;
  }
  EXPECT_GT(rb->position().x, 2.0f);  // it got there
}

}  // namespace
}  // namespace engine::physicstest
