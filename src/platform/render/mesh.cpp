#include "platform/render/mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl_context.h"

namespace engine {

Mesh::Mesh(MeshData data, std::string name) : name_(std::move(name)), data_(std::move(data)) {
  if (data_.bounds.Empty()) data_.RecalculateBounds();
}

Mesh::~Mesh() {
  Unregister();
  gpuOnly_ = false;  // nothing to read back for a mesh going away
  ReleaseGpu();
}

namespace {

// Meshes whose geometry is in GL buffers only (main thread, like all GL work).
std::unordered_set<Mesh*>& GpuOnlyMeshes() {
  static std::unordered_set<Mesh*> meshes;
  return meshes;
}

// Copies `bytes` of the buffer `buffer` into `out` (GL 3.3 and ES 3.0 both map for reading).
bool ReadBuffer(unsigned buffer, size_t bytes, void* out) {
  if (bytes == 0) return true;
  glBindBuffer(GL_COPY_READ_BUFFER, buffer);
  const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT);
  if (mapped) std::memcpy(out, mapped, bytes);
  if (mapped) glUnmapBuffer(GL_COPY_READ_BUFFER);
  glBindBuffer(GL_COPY_READ_BUFFER, 0);
  return mapped != nullptr;
}

}  // namespace

void Mesh::Register() {
  if (!registered_) GpuOnlyMeshes().insert(this);
  registered_ = true;
}

void Mesh::Unregister() {
  if (registered_) GpuOnlyMeshes().erase(this);
  registered_ = false;
}

MeshData& Mesh::MutableData() {
  // Code that edits the geometry keeps it on the CPU from now on.
  FetchCpuCopy();
  gpuOnly_ = false;
  return data_;
}

std::shared_ptr<Mesh> Mesh::Clone() const {
  const_cast<Mesh*>(this)->FetchCpuCopy();
  return Create(data_, name_);
}

void Mesh::KeepOnlyGpuCopy() {
  gpuOnly_ = true;
  if (Uploaded()) DropCpuCopy();
}

void Mesh::DropCpuCopy() {
  vertexCount_ = data_.vertices.size();
  indexCount_ = data_.indices.size();
  // The ranges stand without the indices they cover.
  if (data_.subMeshes.empty()) data_.subMeshes.push_back({0, static_cast<std::uint32_t>(indexCount_)});
  std::vector<Vertex>().swap(data_.vertices);
  std::vector<std::uint32_t>().swap(data_.indices);
  Register();
}

void Mesh::FetchCpuCopy() {
  if (HasCpuCopy()) return;
  Unregister();
  if (!vao_ || generation_ != GlContext::LiveGeneration()) {
    Log::Warning("Mesh '" + name_ + "': its GL buffers went with their context before it could read them back");
    return;
  }
  std::vector<Vertex> vertices(vertexCount_);
  std::vector<std::uint32_t> indices(indexCount_);
  if (!ReadBuffer(vbo_, vertices.size() * sizeof(Vertex), vertices.data()) ||
      !ReadBuffer(ebo_, indices.size() * sizeof(std::uint32_t), indices.data())) {
    Log::Warning("Mesh '" + name_ + "': cannot read its GL buffers back");
    Register();
    return;
  }
  data_.vertices = std::move(vertices);
  data_.indices = std::move(indices);
}

void Mesh::FetchAllCpuCopies() {
  const std::vector<Mesh*> meshes(GpuOnlyMeshes().begin(), GpuOnlyMeshes().end());
  for (Mesh* m : meshes) m->FetchCpuCopy();
}

void Mesh::MarkDirty() {
  FetchCpuCopy();
  dirty_ = true;
  uploadedVertexBytes_ = uploadedIndexBytes_ = 0;
  data_.RecalculateBounds();
  ++boundsVersion_;
}

void Mesh::ReleaseGpu() {
  // Only delete names of the live context: meshes may outlive the renderer.
  if (vao_ && generation_ == GlContext::LiveGeneration()) {
    FetchCpuCopy();
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
  }
  vao_ = vbo_ = ebo_ = 0;
  instanceArraysOn_ = false;
  uploadedVertices_ = uploadedIndices_ = 0;
  uploadedVertexBytes_ = uploadedIndexBytes_ = 0;
  dirty_ = true;
}

bool Mesh::Uploaded() const { return vao_ != 0 && !dirty_ && generation_ == GlContext::LiveGeneration(); }

void Mesh::CreateBuffers() {
  generation_ = GlContext::LiveGeneration();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(ATTR_POSITION);
  glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(ATTR_NORMAL);
  glVertexAttribPointer(ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
  glEnableVertexAttribArray(ATTR_COLOR);
  glVertexAttribPointer(ATTR_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex, color));
  glEnableVertexAttribArray(ATTR_UV);
  glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
}

bool Mesh::Upload() { return UploadSome(std::numeric_limits<size_t>::max()); }

namespace {

// Sizes `target`'s buffer for `bytes` when it holds another size (filled at once when
// `whole`), then copies the next part of `data` within `budget`; returns the bytes copied.
size_t CopyPart(GLenum target, const void* data, size_t bytes, bool resize, bool whole, size_t& done,
                size_t budget) {
  if (resize) {
    glBufferData(target, GLsizeiptr(bytes), whole ? data : nullptr, GL_STATIC_DRAW);
    if (whole) {
      done = bytes;
      return bytes;
    }
  }
  const size_t n = std::min(bytes - done, budget);
  if (n > 0) glBufferSubData(target, GLintptr(done), GLsizeiptr(n), static_cast<const char*>(data) + done);
  done += n;
  return n;
}

}  // namespace

bool Mesh::UploadSome(size_t maxBytes) {
  if (GlContext::LiveGeneration() == 0) return false;
  if (vao_ && generation_ != GlContext::LiveGeneration()) ReleaseGpu();
  if (!dirty_ && vao_) return true;
  if (data_.vertices.empty() || data_.indices.empty()) return false;
  if (!vao_) CreateBuffers();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t vbytes = data_.vertices.size() * sizeof(Vertex);
  const size_t ibytes = data_.indices.size() * sizeof(std::uint32_t);
  const size_t budget = std::max<size_t>(maxBytes, 1);
  const bool fresh = uploadedVertexBytes_ == 0 && uploadedIndexBytes_ == 0;
  // Same sizes (a deforming body): update in place; otherwise reallocate.
  const bool resizeV = fresh && data_.vertices.size() != uploadedVertices_;
  const bool resizeI = fresh && data_.indices.size() != uploadedIndices_;
  size_t used = CopyPart(GL_ARRAY_BUFFER, data_.vertices.data(), vbytes, resizeV, budget >= vbytes + ibytes,
                         uploadedVertexBytes_, budget);
  used += CopyPart(GL_ELEMENT_ARRAY_BUFFER, data_.indices.data(), ibytes, resizeI, budget >= vbytes + ibytes,
                   uploadedIndexBytes_, used < budget ? budget - used : 0);
  uploadedVertices_ = data_.vertices.size();
  uploadedIndices_ = data_.indices.size();
  glBindVertexArray(0);
  if (uploadedVertexBytes_ < vbytes || uploadedIndexBytes_ < ibytes) return false;
  uploadedVertexBytes_ = uploadedIndexBytes_ = 0;
  dirty_ = false;
  if (gpuOnly_) DropCpuCopy();
  return true;
}

void Mesh::BindInstanceBuffer(unsigned instanceBuffer, size_t offset) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(InstanceData);
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(ATTR_INSTANCE_MODEL + c);
    glVertexAttribPointer(ATTR_INSTANCE_MODEL + c, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(offset + offsetof(InstanceData, model) + sizeof(Vec4) * c));
    glVertexAttribDivisor(ATTR_INSTANCE_MODEL + c, 1);
  }
  glEnableVertexAttribArray(ATTR_INSTANCE_COLOR);
  glVertexAttribPointer(ATTR_INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                        (void*)(offset + offsetof(InstanceData, color)));
  glVertexAttribDivisor(ATTR_INSTANCE_COLOR, 1);
  instanceArraysOn_ = true;
}

void Mesh::BindSingleInstance(const InstanceData& instance) {
  glBindVertexArray(vao_);
  if (instanceArraysOn_) {
    for (int a = ATTR_INSTANCE_MODEL; a <= ATTR_INSTANCE_COLOR; ++a) glDisableVertexAttribArray(a);
    instanceArraysOn_ = false;
  }
  for (int c = 0; c < 4; ++c) glVertexAttrib4fv(ATTR_INSTANCE_MODEL + c, &instance.model[c][0]);
  glVertexAttrib4fv(ATTR_INSTANCE_COLOR, &instance.color[0]);
}

}  // namespace engine
