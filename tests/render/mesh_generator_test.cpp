#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/mesh_generator.h"

namespace engine {
namespace {

// Every triangle must face the way its vertices' normals say (the renderer culls by
// winding), and every normal must be unit length.
void ExpectWellFormed(const MeshData& m, const std::string& name) {
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size()) << name;
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal), 0.0f) << name << ": triangle " << i / 3 << " winds against its normal";
  }
}

struct PrimitiveCase {
  std::string name;
  std::function<MeshData()> make;
  size_t vertices, indices;
  Vec3 min, max;
};

TEST(MeshGeneratorTest, PrimitivesHaveExpectedCountsNormalsAndBounds) {
  const PrimitiveCase cases[] = {
      {"box", [] { return MeshGenerator::Box({2, 4, 6}); }, 24, 36, {-1, -2, -3}, {1, 2, 3}},
      {"cylinder", [] { return MeshGenerator::Cylinder(1, 2, 8); }, 8 * 4 + 2 * 9, 8 * 6 + 2 * 8 * 3, {-1, -1, -1}, {1, 1, 1}},
      // Six sides: the hexagon reaches x = sin(60) only.
      {"cone", [] { return MeshGenerator::Cone(1, 2, 6); }, 6 * 3 + 7, 6 * 3 + 6 * 3, {-0.8660254f, -1, -1},
       {0.8660254f, 1, 1}},
      {"plane", [] { return MeshGenerator::Plane(10, 4, 5, 2); }, 6 * 3, 5 * 2 * 6, {-5, 0, -2}, {5, 0, 2}},
      // 8 segments x 6 rings: two rings of triangles at the poles, four of quads.
      {"sphere", [] { return MeshGenerator::Sphere(1, 8, 6); }, 8 * 3 * 2 + 8 * 4 * 4, 8 * 3 * 2 + 8 * 6 * 4,
       {-1, -1, -1}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    MeshData m = c.make();
    EXPECT_EQ(m.vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(m.indices.size(), c.indices) << c.name;
    ExpectWellFormed(m, c.name);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.bounds.min[k], c.min[k], 1e-4f) << c.name << " axis " << k;
      EXPECT_NEAR(m.bounds.max[k], c.max[k], 1e-4f) << c.name << " axis " << k;
    }
  }
}

TEST(MeshGeneratorTest, BoxFacesPointOutAndCarryTheColour) {
  MeshData m = MeshGenerator::Box(Vec3(1), Color(1, 0, 0, 1));
  for (const Vertex& v : m.vertices) {
    EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << "normal points into the box";
    EXPECT_EQ(v.color, PackColor(Color(1, 0, 0, 1)));
  }
}

TEST(MeshGeneratorTest, BoxWithoutBottomKeepsItsFootprint) {
  MeshData m = MeshGenerator::Box({2, 2, 2}, Color(1), false);
  EXPECT_EQ(m.vertices.size(), 20u);
  EXPECT_EQ(m.indices.size(), 30u);
  for (const Vertex& v : m.vertices) EXPECT_GT(v.normal.y, -0.5f);
  EXPECT_FLOAT_EQ(m.bounds.min.y, -1);
}

TEST(MeshGeneratorTest, TooFewSegmentsAreRaisedToAClosedShape) {
  MeshData m = MeshGenerator::Cylinder(1, 1, 1);
  EXPECT_EQ(m.vertices.size(), 3u * 4 + 2 * 4);
  ExpectWellFormed(m, "cylinder with 1 segment");
}

TEST(RoadStripTest, StraightStripHasTheWidthFacesUpAndRunsVAlongIt) {
  MeshData m = MeshGenerator::RoadStrip({{0, 0, 0}, {0, 0, 20}}, 6, Color(1), 0.1f, 2.0f, 10.0f);
  ASSERT_EQ(m.vertices.size(), 6u);  // cut into two 10 m pieces: three rows of two
  EXPECT_EQ(m.indices.size(), 12u);
  ExpectWellFormed(m, "road strip");
  EXPECT_NEAR(m.bounds.min.x, -3, 1e-4f);
  EXPECT_NEAR(m.bounds.max.x, 3, 1e-4f);
  EXPECT_NEAR(m.bounds.min.y, 0.1f, 1e-5f);
  for (const Vertex& v : m.vertices) EXPECT_NEAR(v.normal.y, 1, 1e-5f);
  // Left edge (-X, seen driving along +Z) is u = 0.
  EXPECT_FLOAT_EQ(m.vertices[0].uv.x, 0);
  EXPECT_LT(m.vertices[0].position.x, m.vertices[1].position.x);
  EXPECT_NEAR(m.vertices.back().uv.y, 10.0f, 1e-4f);  // 20 m at 2 m per v
}

TEST(RoadStripTest, CornerKeepsTheWidthAcrossBothLegs) {
  MeshData m = MeshGenerator::RoadStrip({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 4, Color(1), 0, 1, 0);
  ASSERT_EQ(m.vertices.size(), 6u);
  ExpectWellFormed(m, "right-angle strip");
  // The mitred corner vertices sit on the diagonal, sqrt(2) * half width from the centre line.
  EXPECT_NEAR(glm::distance(m.vertices[2].position, Vec3(0, 0, 10)), 2 * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(glm::distance(m.vertices[3].position, Vec3(0, 0, 10)), 2 * std::sqrt(2.0f), 1e-4f);
  // The last row is perpendicular to the second leg (along +X): its vertices differ in z only.
  EXPECT_NEAR(m.vertices[4].position.x, 10, 1e-4f);
  EXPECT_NEAR(m.vertices[5].position.x, 10, 1e-4f);
  EXPECT_NEAR(std::abs(m.vertices[4].position.z - m.vertices[5].position.z), 4, 1e-4f);
}

TEST(RoadStripTest, DegenerateInputGivesAnEmptyMesh) {
  EXPECT_TRUE(MeshGenerator::RoadStrip({}, 4).vertices.empty());
  EXPECT_TRUE(MeshGenerator::RoadStrip({{1, 0, 1}}, 4).vertices.empty());
  EXPECT_TRUE(MeshGenerator::RoadStrip({{1, 0, 1}, {1, 0, 1}}, 4).indices.empty());
  // A repeated point in the middle is dropped, not turned into a zero-length piece.
  MeshData m = MeshGenerator::RoadStrip({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 9}}, 2, Color(1), 0, 1, 0);
  EXPECT_EQ(m.vertices.size(), 6u);
  ExpectWellFormed(m, "strip with a repeated point");
}

TEST(MeshDataTest, PackedColoursRoundTrip) {
  Color c(0.2f, 0.4f, 0.6f, 1.0f);
  Color back = UnpackColor(PackColor(c));
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(back[k], c[k], 1.0f / 255);
  EXPECT_EQ(PackColor(Color(2, -1, 0.5f, 1)), PackColor(Color(1, 0, 0.5f, 1))) << "out of range clamps";
}

}  // namespace
}  // namespace engine
