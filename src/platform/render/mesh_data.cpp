/*
 * Packs colours into four bytes and back, and merges one mesh into another with its positions,
 * normals, colours and winding adjusted. Append keeps the bounds up to date as it goes; code that
 * writes vertices directly has to call RecalculateBounds.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>

namespace engine {

// Red lands in the lowest byte. Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint32_t PackColor(const Color& c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

Color UnpackColor(std::uint32_t p) {
  return Color(float(p & 255), float((p >> 8) & 255), float((p >> 16) & 255), float(p >> 24)) / 255.0f;
}

void MeshData::RecalculateBounds() {
  bounds = Bounds{};
  for (const Vertex& v : vertices) bounds.Encapsulate(v.position);
}

SubMesh MeshData::GetSubMesh(int i) const {
  if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
  return subMeshes[static_cast<size_t>(i)];
}

// other must be a different mesh, because vertices grows while other's are walked. All its
// vertices are copied even when subMesh picks only some triangles, so its indices need just the
// offset base.
void MeshData::Append(const MeshData& other, const Mat4& transform, const Color& tint, int subMesh) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool tinted = tint != Color(1);
  for (Vertex v : other.vertices) {
    v.position = Vec3(transform * Vec4(v.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * v.normal);
    if (tinted) v.color = PackColor(UnpackColor(v.color) * tint);
    bounds.Encapsulate(v.position);
    vertices.push_back(v);
  }
  // A mirroring transform turns the triangles inside out: swap two corners to keep them facing out.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  size_t first = 0, end = other.indices.size();
  if (subMesh >= 0 && subMesh < other.SubMeshCount()) {
    SubMesh range = other.GetSubMesh(subMesh);
    first = range.indexStart;
    end = std::min(end, size_t(range.indexStart) + range.indexCount);
  }
  for (size_t i = first; i + 2 < end; i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
}

}  // namespace engine
