// Every model of the game (the world's props and the cars) winds its faces the way their
// normals point, so back-face culling never hides the side a player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/render/model_library.h"
#include "vehicle/car_models.h"
#include "world/prop_models.h"

namespace tarmac {
namespace {

using engine::Vec3;

int FacesWoundAgainstTheirNormals(const engine::MeshData& mesh) {
  int wrong = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& c = mesh.vertices[mesh.indices[i + 2]];
    Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(n) < 1e-9f) continue;
    if (glm::dot(n, a.normal) <= 0) ++wrong;
  }
  return wrong;
}

TEST(GameModels, EveryModelWindsItsFacesTheWayTheyFace) {
  engine::ModelLibrary lib;
  AddPropModels(lib);
  AddCarModels(lib);
  int props = 0, cars = 0;
  for (const std::string& name : lib.Names()) {
    props += name.rfind("prop/", 0) == 0;
    cars += name.rfind("car/", 0) == 0;
    auto mesh = lib.Data(name);
    ASSERT_TRUE(mesh) << name;
    ASSERT_FALSE(mesh->indices.empty()) << name;
    EXPECT_EQ(FacesWoundAgainstTheirNormals(*mesh), 0) << name;
  }
  EXPECT_GT(props, 5);
  EXPECT_GT(cars, 5);
}

// The nearest face a ray meets, and whether it faces the ray (seen, not culled).
struct Hit {
  bool any = false;
  bool facesRay = false;
};

Hit FirstHit(const engine::MeshData& mesh, Vec3 origin, Vec3 dir) {
  Hit hit;
  float best = 1e30f;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
               c = mesh.vertices[mesh.indices[i + 2]].position;
    const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-12f) continue;
    const Vec3 s = origin - a;
    const float u = glm::dot(s, p) / det;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(dir, q) / det, t = glm::dot(e2, q) / det;
    if (u < 0 || v < 0 || u + v > 1 || t <= 0 || t >= best) continue;
    best = t;
    hit.any = true;
    hit.facesRay = glm::dot(glm::cross(e1, e2), dir) < 0;
  }
  return hit;
}

// Seen from either side along the axle, every point of a wheel's disc shows a face
// turned to the camera: no open tyre, no inside seen through it, the same on the left
// (turned 180 degrees) as on the right.
TEST(GameModels, WheelsAreClosedDiscsFromEitherSide) {
  engine::ModelLibrary lib;
  AddCarModels(lib);
  int wheels = 0;
  for (const std::string& name : lib.Names()) {
    if (name.size() < 6 || name.compare(name.size() - 6, 6, "/wheel") != 0) continue;
    ++wheels;
    auto mesh = lib.Data(name);
    ASSERT_TRUE(mesh) << name;
    const float radius = std::max(mesh->bounds.max.y, mesh->bounds.max.z);
    for (float side : {-1.0f, 1.0f})
      for (float r : {0.05f, 0.3f, 0.55f, 0.75f, 0.95f})
        for (int k = 0; k < 12; ++k) {
          const float a = 6.2831853f * (k + 0.37f) / 12;
          const Vec3 origin(side * 5.0f, r * radius * std::cos(a), r * radius * std::sin(a));
          const Hit hit = FirstHit(*mesh, origin, Vec3(-side, 0, 0));
          EXPECT_TRUE(hit.any && hit.facesRay) << name << " from " << (side > 0 ? "+X" : "-X") << " at " << r
                                               << " of the radius, angle " << a;
        }
  }
  EXPECT_GE(wheels, 5);
}

// Low-poly and cheap to draw: each car type with its four wheels (and the player car's
// cockpit) stays within a triangle budget. The counts are printed for the docs.
TEST(GameModels, CarsStayWithinTheirTriangleBudget) {
  engine::ModelLibrary lib;
  AddCarModels(lib);
  auto tris = [&](const std::string& name) {
    auto mesh = lib.Data(name);
    return mesh ? static_cast<int>(mesh->indices.size() / 3) : 0;
  };
  constexpr int BUDGET = 2500;
  for (const char* type : {"compact", "sedan", "hatch", "van", "suv"}) {
    const std::string base = std::string("car/") + type + "/";
    const int body = tris(base + "body"), windows = tris(base + "windows"), lamps = tris(base + "lamps"),
              interior = tris(base + "interior"), wheel = tris(base + "wheel");
    const int total = body + windows + lamps + interior + 4 * wheel;
    std::printf("%-8s body %d, windows %d, lamps %d, interior %d, wheel %d: %d with four wheels\n", type, body,
                windows, lamps, interior, wheel, total);
    EXPECT_GT(body, 0) << type;
    EXPECT_GT(wheel, 0) << type;
    EXPECT_LE(total, BUDGET) << type;
  }
  const int cockpit = tris("car/steering_wheel") + 2 * (tris("car/gauge_face") + tris("car/gauge_needle")) +
                      tris("car/gauge_hood");
  std::printf("cockpit (steering wheel, two dials and needles, hood) %d\n", cockpit);
  EXPECT_LE(cockpit, 600);
}

}  // namespace
}  // namespace tarmac
