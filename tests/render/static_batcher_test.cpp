/*
 * Checks how placed meshes are baked into merged world-space buffers. Each test queues box meshes
 * with Add, giving a transform and a group number, then calls Build once and inspects the returned
 * vertices, indices, bounds or item counts. The expected sizes rest on a box having 24 vertices
 * and 36 indices, four corners and two triangles for each of its six faces.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/render/mesh_generator.h"
#include "platform/render/static_batcher.h"

namespace engine {
namespace {

std::shared_ptr<const MeshData> UnitBox() { return std::make_shared<const MeshData>(MeshGenerator::Box(Vec3(1))); }

// The matrix is translation times rotation times scale, so a point is stretched along the box's
// own axes first, then turned about Y, then moved.
Mat4 Place(Vec3 p, Vec3 scale = Vec3(1), float yawDeg = 0) {
  return glm::scale(glm::rotate(glm::translate(Mat4(1), p), glm::radians(yawDeg), Vec3(0, 1, 0)), scale);
}

TEST(StaticBatcherTest, MergesByGroupAndCellWithWorldPositions) {
  // Cells are 50 units wide: x = 70 gives 70 / 50, rounded down to cell 1, while 10, 20 and 30
  // stay in cell 0.
  StaticBatcher b(50);
  auto box = UnitBox();
  b.Add(box, Place({10, 0, 10}), 0);
  b.Add(box, Place({20, 0, 30}), 0);   // same cell (0, 0)
  b.Add(box, Place({70, 0, 10}), 0);   // cell (1, 0)
  b.Add(box, Place({10, 0, 10}), 1);   // other material group
  std::vector<MergedBatch> out = b.Build();
  // The checks below index into the result, so they also fix its order: group first, then cell.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].group, 0);
  EXPECT_EQ(out[0].cell, glm::ivec2(0, 0));
  EXPECT_EQ(out[0].itemCount, 2);
  EXPECT_EQ(out[0].data.vertices.size(), 48u);
  EXPECT_EQ(out[0].data.indices.size(), 72u);
  EXPECT_EQ(out[1].cell, glm::ivec2(1, 0));
  EXPECT_EQ(out[2].group, 1);
  // Bounds are in world space and cover both boxes; indices of the second box were offset.
  EXPECT_NEAR(out[0].data.bounds.min.x, 9.5f, 1e-5f);
  EXPECT_NEAR(out[0].data.bounds.max.z, 30.5f, 1e-5f);
  // The second box's indices 0 to 23 move up by 24, so the highest is 47; without the offset it
  // would stay 23.
  EXPECT_EQ(*std::max_element(out[0].data.indices.begin(), out[0].data.indices.end()), 47u);
}

TEST(StaticBatcherTest, NormalsFollowRotationAndNonUniformScale) {
  StaticBatcher b;
  // A wedge-like shear would show a wrong normal matrix; a rotated, stretched box shows
  // whether normals stay perpendicular to their faces.
  b.Add(UnitBox(), Place({0, 0, 0}, {4, 1, 1}, 30), 0);
  MeshData m = b.Build().at(0).data;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &v1 = m.vertices[m.indices[i + 1]], &v2 = m.vertices[m.indices[i + 2]];
    Vec3 face = glm::normalize(glm::cross(v1.position - a.position, v2.position - a.position));
    // Both vectors have unit length, so a dot product of 1 means the stored normal points the same
    // way as the triangle's winding.
    EXPECT_NEAR(glm::dot(face, a.normal), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-5f);
  }
}

TEST(StaticBatcherTest, MirroredPlacementStillFacesOutward) {
  StaticBatcher b;
  // A negative scale on one axis reverses the winding, so the triangles face outward only if the
  // merge reverses it back.
  b.Add(UnitBox(), Place({0, 0, 0}, {-1, 1, 1}), 0);
  MeshData m = b.Build().at(0).data;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &v1 = m.vertices[m.indices[i + 1]], &v2 = m.vertices[m.indices[i + 2]];
    // The box is centred on the origin, so any corner's position points outward from the faces it
    // belongs to.
    Vec3 face = glm::cross(v1.position - a.position, v2.position - a.position);
    EXPECT_GT(glm::dot(face, a.position), 0.0f) << "triangle " << i / 3 << " turned inside out";
  }
}

TEST(StaticBatcherTest, TintMultipliesVertexColoursAndSubMeshPicksItsTriangles) {
  MeshData two = MeshGenerator::Box(Vec3(1), Color(1, 1, 1, 1));
  // The pairs are start and count: the second sub-mesh is 24 indices from index 12.
  two.subMeshes = {{0, 12}, {12, 24}};
  auto shared = std::make_shared<const MeshData>(two);
  StaticBatcher b;
  b.Add(shared, Mat4(1), 0, Color(0.5f, 1, 0, 1), 1);
  MeshData m = b.Build().at(0).data;
  EXPECT_EQ(m.indices.size(), 24u);
  EXPECT_EQ(m.vertices.front().color, PackColor(Color(0.5f, 1, 0, 1)));
}

TEST(StaticBatcherTest, SplitsACellThatWouldOutgrowOneBuffer) {
  // One cell covers every box here, so only the vertex limit can split the batch.
  StaticBatcher b(1e6f);
  auto box = UnitBox();
  const size_t perBatch = StaticBatcher::MAX_BATCH_VERTICES / 24;
  for (size_t i = 0; i < perBatch + 5; ++i) b.Add(box, Place({float(i % 100), 0, float(i / 100)}), 0);
  std::vector<MergedBatch> out = b.Build();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].itemCount, int(perBatch));
  EXPECT_EQ(out[1].itemCount, 5);
  EXPECT_LE(out[0].data.vertices.size(), StaticBatcher::MAX_BATCH_VERTICES);
}

TEST(StaticBatcherTest, BuildsOnAWorkerThread) {
  StaticBatcher b;
  auto box = UnitBox();
  for (int i = 0; i < 500; ++i) b.Add(box, Place({float(i), 0, 0}), i % 2);
  std::vector<MergedBatch> out;
  std::thread worker([&] { out = b.Build(); });
  // The join comes before out is read, so the two threads never touch it at once.
  worker.join();
  size_t items = 0;
  for (auto& m : out) items += m.itemCount;
  EXPECT_EQ(items, 500u);
}

}  // namespace
}  // namespace engine
