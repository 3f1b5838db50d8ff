// Every model of the game (the world's props and the cars) winds its faces the way their
// normals point, so back-face culling never hides the side a player sees.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarmac
