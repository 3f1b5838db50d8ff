#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/mesh_data.h"

namespace engine {

// The per-instance data of an instanced draw: model matrix and material colour.
struct InstanceData {
  Mat4 model;
  Color color;
};

// Geometry shared by renderers: the CPU data plus its GL buffers, uploaded on the
// main thread the first time it is drawn (or again after MarkDirty). Shared through
// shared_ptr: many renderers draw the same wheel.
//
// Geometry that nothing reads back (the world's merged batches, most of what a zone
// holds) can live in its GL buffers alone: after KeepOnlyGpuCopy the vertices and
// indices leave the CPU with the first upload; the sub-mesh ranges and bounds stay. Such
// a mesh reads its buffers back before its context goes away, and whenever its CPU data is
// asked for, so it still re-uploads into the next context and can be edited or cloned.
class Mesh {
 public:
  explicit Mesh(MeshData data, std::string name = {});
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  static std::shared_ptr<Mesh> Create(MeshData data, std::string name = {}) {
    return std::make_shared<Mesh>(std::move(data), std::move(name));
  }

  const std::string& Name() const { return name_; }
  // Sub-mesh ranges and bounds always; vertices and indices only while on the CPU
  // (HasCpuCopy), so a reader of those asks for MutableData or FetchCpuCopy first.
  const MeshData& Data() const { return data_; }
  // For deforming a mesh in place; call MarkDirty afterwards so the next draw re-uploads.
  // Meshes are shared (scene files share generated shapes): Clone before deforming one copy.
  MeshData& MutableData();
  std::shared_ptr<Mesh> Clone() const;
  // From the next upload on, the geometry is kept in GL buffers only.
  void KeepOnlyGpuCopy();
  bool HasCpuCopy() const { return !gpuOnly_ || !data_.vertices.empty(); }
  // Brings the vertices and indices back from the GL buffers (a live context needed).
  void FetchCpuCopy();
  // Every mesh held in GL buffers only fetches its CPU copy: the context is going away.
  static void FetchAllCpuCopies();
  void MarkDirty();
  const Bounds& LocalBounds() const { return data_.bounds; }
  // Changes whenever MarkDirty recomputes the bounds.
  unsigned BoundsVersion() const { return boundsVersion_; }

  // GL side (main thread with a current context). Upload is a no-op while nothing changed.
  bool Upload();
  // Uploads at most about `maxBytes` of the geometry per call into buffers sized at the
  // first call, so a large mesh can come in over several frames; true once all is up.
  // (Upload does all of it at once.)
  bool UploadSome(size_t maxBytes);
  unsigned Vao() const { return vao_; }
  // How the GL index buffer holds the indices: 16 bits where every vertex can be reached
  // with them (half the memory), 32 otherwise. The GL type for glDrawElements, and the
  // byte offset of index `first` in the buffer.
  unsigned IndexType() const;
  const void* IndexOffset(std::uint32_t first) const {
    return reinterpret_cast<const void*>(static_cast<size_t>(first) * gpuIndexBytes_);
  }
  bool Uploaded() const;
  // Drops the GL objects (context going away); the CPU data stays for a later upload.
  void ReleaseGpu();

  // Vertex attribute slots shared with the shaders (layout(location = N)).
  static constexpr int ATTR_POSITION = 0;
  static constexpr int ATTR_NORMAL = 1;
  static constexpr int ATTR_COLOR = 2;
  static constexpr int ATTR_UV = 3;
  static constexpr int ATTR_INSTANCE_MODEL = 4;  // 4 slots: 4..7
  static constexpr int ATTR_INSTANCE_COLOR = 8;

  // Points the per-instance attributes of this mesh's VAO at `instanceBuffer` from
  // byte `offset` (GL 3.3 and ES 3.0 have no base instance, so each draw re-points them).
  void BindInstanceBuffer(unsigned instanceBuffer, size_t offset);
  // Binds the VAO for a single copy: the instance attributes are switched off and read
  // from `instance` as constant values, which costs a software GL far less per draw
  // than re-pointing arrays.
  void BindSingleInstance(const InstanceData& instance);

 private:
  void CreateBuffers();
  void DropCpuCopy();
  void Register();
  void Unregister();

  std::string name_;
  MeshData data_;
  size_t vertexCount_ = 0, indexCount_ = 0;  // what the GL buffers hold of a GPU-only mesh
  size_t uploadedVertexBytes_ = 0, uploadedIndexBytes_ = 0;  // progress of UploadSome
  bool gpuOnly_ = false, registered_ = false;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  size_t gpuIndexBytes_ = 4;  // bytes an index takes in the GL buffer
  size_t uploadedVertices_ = 0, uploadedIndices_ = 0;
  unsigned generation_ = 0;
  bool instanceArraysOn_ = false;
  unsigned boundsVersion_ = 1;
  bool dirty_ = true;
};


}  // namespace engine
