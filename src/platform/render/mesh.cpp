/*
 * Moves mesh geometry between CPU vectors and GL buffers and sets up the vertex attributes for
 * drawing. An upload packs the vertices and may be spread over several calls; the byte counters
 * remember how far it got, and dirty_ clears only when everything has arrived. A mesh marked
 * GPU-only then drops its vectors and joins a registry, from which it is read back before an edit,
 * a clone or the loss of the context. GL names count only while generation_ matches the live
 * context.
 */
#include "platform/render/mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <vector>

#include "platform/core/freed_memory.h"
#include "platform/core/log.h"
#include "platform/render/gl_context.h"

namespace engine {

Mesh::Mesh(MeshData data, std::string name) : name_(std::move(name)), data_(std::move(data)) {
  // Bounds supplied with the data are kept; only empty ones are computed.
  if (data_.bounds.Empty()) data_.RecalculateBounds();
}

Mesh::~Mesh() {
  // The registry holds raw pointers, so the mesh must leave it before it is destroyed.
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

// A vertex as the GL buffer holds it: 28 bytes instead of 36, the normal packed into ten
// signed bits a component (1/511 steps: flat low-poly shading cannot show the difference).
struct GpuVertex {
  Vec3 position;
  std::uint32_t normal;
  std::uint32_t color;
  Vec2 uv;
};
// 12 + 4 + 4 + 8 bytes. Uploads and read-backs both count the buffer in these units.
static_assert(sizeof(GpuVertex) == 28);

// Puts x in the low ten bits, then y, then z. A component of 1 becomes 511 (0x1FF) and -1 becomes
// -511, which is 0x201 in ten bits. The top two bits stay 0.
std::uint32_t PackNormal(const Vec3& n) {
  auto bits = [](float c) {
    const int v = static_cast<int>(std::lround(std::clamp(c, -1.0f, 1.0f) * 511.0f));
    return static_cast<std::uint32_t>(v) & 0x3FFu;
  };
  return bits(n.x) | (bits(n.y) << 10) | (bits(n.z) << 20);
}

// Reverses PackNormal: 0x201 sign-extends to -511 and gives -1. The lower clamp covers -512, which
// would otherwise fall just below -1.
Vec3 UnpackNormal(std::uint32_t p) {
  auto comp = [](std::uint32_t b) {
    const int v = static_cast<int>(b << 22) >> 22;  // sign-extends the ten bits
    return std::max(static_cast<float>(v) / 511.0f, -1.0f);
  };
  return {comp(p & 0x3FFu), comp((p >> 10) & 0x3FFu), comp((p >> 20) & 0x3FFu)};
}

GpuVertex Pack(const Vertex& v) { return {v.position, PackNormal(v.normal), v.color, v.uv}; }
Vertex Unpack(const GpuVertex& g) { return {g.position, UnpackNormal(g.normal), g.color, g.uv}; }

// Indices fit in 16 bits when no vertex lies beyond their reach.
size_t IndexBytesFor(size_t vertexCount) {
  // With 65536 vertices the highest index is 65535, which still fits in 16 bits; one more vertex
  // needs 32.
  return vertexCount <= size_t(std::numeric_limits<std::uint16_t>::max()) + 1 ? sizeof(std::uint16_t)
                                                                             : sizeof(std::uint32_t);
}

// Copies `bytes` of the buffer `buffer` into `out` (GL 3.3 and ES 3.0 both map for reading).
bool ReadBuffer(unsigned buffer, size_t bytes, void* out) {
  // Mapping an empty range is a GL error, so zero bytes count as already read.
  if (bytes == 0) return true;
  // The copy-read target leaves the array buffer binding and the vertex array's index buffer
  // untouched.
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

// Does not mark the mesh dirty: MarkDirty has to follow the edit, or UploadSome sees nothing to do
// and GL keeps the old geometry.
MeshData& Mesh::MutableData() {
  // Code that edits the geometry keeps it on the CPU from now on.
  FetchCpuCopy();
  gpuOnly_ = false;
  return data_;
}

std::shared_ptr<Mesh> Mesh::Clone() const {
  // The cast is needed because reading the geometry back fills the vectors of a const mesh; the
  // shape itself stays the same apart from the rounding of packed normals.
  const_cast<Mesh*>(this)->FetchCpuCopy();
  return Create(data_, name_);
}

void Mesh::KeepOnlyGpuCopy() {
  gpuOnly_ = true;
  // When the upload is not finished yet, UploadSome drops the copy once it is.
  if (Uploaded()) DropCpuCopy();
}

void Mesh::DropCpuCopy() {
  // The counts are saved before the vectors go, because FetchCpuCopy sizes its read-back by them.
  vertexCount_ = data_.vertices.size();
  indexCount_ = data_.indices.size();
  // The ranges stand without the indices they cover.
  if (data_.subMeshes.empty()) data_.subMeshes.push_back({0, static_cast<std::uint32_t>(indexCount_)});
  FreedMemory::Note(data_.vertices.capacity() * sizeof(Vertex) + data_.indices.capacity() * sizeof(std::uint32_t));
  // Swapping with a temporary frees the memory; clear() would keep the capacity.
  std::vector<Vertex>().swap(data_.vertices);
  std::vector<std::uint32_t>().swap(data_.indices);
  Register();
}

void Mesh::FetchCpuCopy() {
  if (HasCpuCopy()) return;
  Unregister();
  // Buffer names from another context mean nothing in this one, so the geometry cannot be
  // recovered here.
  if (!vao_ || generation_ != GlContext::LiveGeneration()) {
    Log::Warning("Mesh '" + name_ + "': its GL buffers went with their context before it could read them back");
    return;
  }
  std::vector<GpuVertex> packed(vertexCount_);
  std::vector<std::uint32_t> indices(indexCount_);
  // 16-bit indices are read into a buffer of their own and widened afterwards; with 32-bit ones
  // this stays empty and the read goes straight into `indices`.
  std::vector<std::uint16_t> narrow(gpuIndexBytes_ == sizeof(std::uint16_t) ? indexCount_ : 0);
  void* indexOut = narrow.empty() ? static_cast<void*>(indices.data()) : static_cast<void*>(narrow.data());
  if (!ReadBuffer(vbo_, packed.size() * sizeof(GpuVertex), packed.data()) ||
      !ReadBuffer(ebo_, indices.size() * gpuIndexBytes_, indexOut)) {
    Log::Warning("Mesh '" + name_ + "': cannot read its GL buffers back");
    // The geometry is still only in GL, so the mesh goes back into the registry.
    Register();
    return;
  }
  data_.vertices.resize(packed.size());
  std::transform(packed.begin(), packed.end(), data_.vertices.begin(), Unpack);
  if (!narrow.empty()) std::copy(narrow.begin(), narrow.end(), indices.begin());
  data_.indices = std::move(indices);
}

unsigned Mesh::IndexType() const {
  return gpuIndexBytes_ == sizeof(std::uint16_t) ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
}

void Mesh::FetchAllCpuCopies() {
  // Works on a copy of the set, because FetchCpuCopy erases meshes from it and would invalidate
  // the iterators.
  const std::vector<Mesh*> meshes(GpuOnlyMeshes().begin(), GpuOnlyMeshes().end());
  for (Mesh* m : meshes) m->FetchCpuCopy();
}

void Mesh::MarkDirty() {
  // The vertices must be back on the CPU before the bounds are computed from them.
  FetchCpuCopy();
  dirty_ = true;
  // Restarts an upload that was under way, so that old and new geometry do not mix in the buffers.
  uploadedVertexBytes_ = uploadedIndexBytes_ = 0;
  data_.RecalculateBounds();
  ++boundsVersion_;
}

void Mesh::ReleaseGpu() {
  // Only delete names of the live context: meshes may outlive the renderer.
  if (vao_ && generation_ == GlContext::LiveGeneration()) {
    // Reads the geometry back while the buffers still exist.
    FetchCpuCopy();
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
  }
  // Names from a dead context are simply forgotten, and dirty_ makes the next upload create new
  // ones.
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
  // The vertex array records the attribute pointers together with the buffer bound at that moment,
  // and the index buffer binding as well, so it has to be bound first.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(ATTR_POSITION);
  glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GpuVertex, position));
  glEnableVertexAttribArray(ATTR_NORMAL);
  // This packed format requires four components. Normalising maps the ten-bit values back to
  // -1..1.
  glVertexAttribPointer(ATTR_NORMAL, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, (void*)offsetof(GpuVertex, normal));
  glEnableVertexAttribArray(ATTR_COLOR);
  glVertexAttribPointer(ATTR_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(GpuVertex, color));
  glEnableVertexAttribArray(ATTR_UV);
  glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GpuVertex, uv));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
}

bool Mesh::Upload() { return UploadSome(std::numeric_limits<size_t>::max()); }

namespace {

// Sizes `target`'s buffer for `bytes` when it holds another size, then copies the next
// part within `budget` (whole elements of `unit` bytes, at least one); `fill(offset, n)`
// hands the bytes from `offset` on. Returns the bytes copied.
template <typename Fill>
size_t CopyPart(GLenum target, size_t bytes, size_t unit, bool resize, size_t& done, size_t budget, Fill fill) {
  if (resize) glBufferData(target, GLsizeiptr(bytes), nullptr, GL_STATIC_DRAW);
  if (done >= bytes || budget == 0) return 0;
  // With a budget of 100 bytes and 28-byte vertices, three go (84 bytes). With a budget of 10 one
  // still goes, so repeated calls always finish.
  const size_t n = std::min(bytes - done, std::max(budget / unit, size_t(1)) * unit);
  glBufferSubData(target, GLintptr(done), GLsizeiptr(n), fill(done, n));
  done += n;
  return n;
}

}  // namespace

// Returns true only when GL holds the whole current geometry. False means call again, or that
// there is no context or nothing to upload.
bool Mesh::UploadSome(size_t maxBytes) {
  if (GlContext::LiveGeneration() == 0) return false;
  if (vao_ && generation_ != GlContext::LiveGeneration()) ReleaseGpu();
  if (!dirty_ && vao_) return true;
  if (data_.vertices.empty() || data_.indices.empty()) return false;
  if (!vao_) CreateBuffers();
  glBindVertexArray(vao_);
  // Unlike the index buffer, the array buffer binding is not part of the vertex array, so it is
  // bound again on each call.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Sizes and index width are settled only at the start of an upload; reallocating later would
  // throw away the parts already sent.
  const bool fresh = uploadedVertexBytes_ == 0 && uploadedIndexBytes_ == 0;
  // Same sizes (a deforming body): update in place; otherwise reallocate.
  const size_t indexBytes = fresh ? IndexBytesFor(data_.vertices.size()) : gpuIndexBytes_;
  const bool resizeV = fresh && data_.vertices.size() != uploadedVertices_;
  const bool resizeI = fresh && (data_.indices.size() != uploadedIndices_ || indexBytes != gpuIndexBytes_);
  gpuIndexBytes_ = indexBytes;
  const size_t vbytes = data_.vertices.size() * sizeof(GpuVertex);
  const size_t ibytes = data_.indices.size() * indexBytes;
  const size_t budget = std::max<size_t>(maxBytes, 1);
  std::vector<GpuVertex> packed;
  std::vector<std::uint16_t> narrow;
  size_t used = CopyPart(GL_ARRAY_BUFFER, vbytes, sizeof(GpuVertex), resizeV, uploadedVertexBytes_, budget,
                         [&](size_t offset, size_t n) {
                           const auto first = data_.vertices.begin() + std::ptrdiff_t(offset / sizeof(GpuVertex));
                           packed.resize(n / sizeof(GpuVertex));
                           std::transform(first, first + std::ptrdiff_t(packed.size()), packed.begin(), Pack);
                           return static_cast<const void*>(packed.data());
                         });
  // Indices get what the vertices left over. Of a budget of 1000, ten vertices take 280, and the
  // other 720 carry up to 360 16-bit indices.
  used += CopyPart(GL_ELEMENT_ARRAY_BUFFER, ibytes, indexBytes, resizeI, uploadedIndexBytes_,
                   used < budget ? budget - used : 0, [&](size_t offset, size_t n) {
                     const auto first = data_.indices.begin() + std::ptrdiff_t(offset / indexBytes);
                     // 32-bit indices are sent straight from the mesh data; only narrowing needs a
                     // temporary copy.
                     if (indexBytes == sizeof(std::uint32_t)) return static_cast<const void*>(&*first);
                     narrow.resize(n / indexBytes);
                     std::transform(first, first + std::ptrdiff_t(narrow.size()), narrow.begin(),
                                    [](std::uint32_t i) { return static_cast<std::uint16_t>(i); });
                     return static_cast<const void*>(narrow.data());
                   });
  // Records the size the buffers now have, even after a partial upload, so a restart with the same
  // counts reuses them.
  uploadedVertices_ = data_.vertices.size();
  uploadedIndices_ = data_.indices.size();
  glBindVertexArray(0);
  if (uploadedVertexBytes_ < vbytes || uploadedIndexBytes_ < ibytes) return false;
  // Zeroed counters make the next upload count as a fresh one.
  uploadedVertexBytes_ = uploadedIndexBytes_ = 0;
  dirty_ = false;
  if (gpuOnly_) DropCpuCopy();
  return true;
}

void Mesh::BindInstanceBuffer(unsigned instanceBuffer, size_t offset) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(InstanceData);
  // A matrix attribute takes four consecutive locations, one per column, 16 bytes apart. `offset`
  // is the byte position of the first instance to draw, and the divisor of 1 advances the data
  // once per instance instead of once per vertex.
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
  // An enabled array would override the constant values set below. The flag is kept per mesh
  // because array enables belong to its vertex array.
  if (instanceArraysOn_) {
    for (int a = ATTR_INSTANCE_MODEL; a <= ATTR_INSTANCE_COLOR; ++a) glDisableVertexAttribArray(a);
    instanceArraysOn_ = false;
  }
  // Constant attribute values belong to the context, not to the vertex array, so they are set
  // again on every call.
  for (int c = 0; c < 4; ++c) glVertexAttrib4fv(ATTR_INSTANCE_MODEL + c, &instance.model[c][0]);
  glVertexAttrib4fv(ATTR_INSTANCE_COLOR, &instance.color[0]);
}

}  // namespace engine
