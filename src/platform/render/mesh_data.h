#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace engine {

// One vertex as the GPU reads it: 36 bytes, colour packed RGBA8.
struct Vertex {
  Vec3 position;
  Vec3 normal;
  std::uint32_t color;
  Vec2 uv;
};

// A range of indices drawn with one material (a renderer's materials map to sub-meshes by index).
struct SubMesh {
  std::uint32_t indexStart = 0;
  std::uint32_t indexCount = 0;
};

std::uint32_t PackColor(const Color& c);
Color UnpackColor(std::uint32_t packed);

// Geometry on the CPU side. Plain data with no GL in it, so generators and the
// static batcher can build it on a worker thread.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // Empty means one sub-mesh covering every index.
  std::vector<SubMesh> subMeshes;
  Bounds bounds;

  void RecalculateBounds();
  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int i) const;
  // Appends `other` moved by `transform`, its vertex colours multiplied by `tint`;
  // only the triangles of sub-mesh `subMesh` when it is not negative.
  // Normals go through the inverse transpose so non-uniform scales keep them right.
  void Append(const MeshData& other, const Mat4& transform, const Color& tint = Color(1), int subMesh = -1);
  size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
