#include "platform/render/mesh.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/gl_context.h"

namespace engine {

Mesh::Mesh(MeshData data, std::string name) : name_(std::move(name)), data_(std::move(data)) {
  if (data_.bounds.Empty()) data_.RecalculateBounds();
}

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::MarkDirty() {
  dirty_ = true;
  data_.RecalculateBounds();
  ++boundsVersion_;
}

void Mesh::ReleaseGpu() {
  // Only delete names of the live context: meshes may outlive the renderer.
  if (vao_ && generation_ == GlContext::LiveGeneration()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
  }
  vao_ = vbo_ = ebo_ = 0;
  instanceArraysOn_ = false;
  uploadedVertices_ = uploadedIndices_ = 0;
  dirty_ = true;
}

bool Mesh::Uploaded() const { return vao_ != 0 && !dirty_ && generation_ == GlContext::LiveGeneration(); }

bool Mesh::Upload() {
  if (GlContext::LiveGeneration() == 0) return false;
  if (vao_ && generation_ != GlContext::LiveGeneration()) ReleaseGpu();
  if (!dirty_ && vao_) return true;
  if (data_.vertices.empty() || data_.indices.empty()) return false;
  if (!vao_) {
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
  } else {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  const size_t vbytes = data_.vertices.size() * sizeof(Vertex);
  const size_t ibytes = data_.indices.size() * sizeof(std::uint32_t);
  // Same sizes (a deforming body): update in place; otherwise reallocate.
  if (data_.vertices.size() == uploadedVertices_)
    glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, data_.vertices.data());
  else
    glBufferData(GL_ARRAY_BUFFER, vbytes, data_.vertices.data(), GL_STATIC_DRAW);
  if (data_.indices.size() == uploadedIndices_)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, data_.indices.data());
  else
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, data_.indices.data(), GL_STATIC_DRAW);
  uploadedVertices_ = data_.vertices.size();
  uploadedIndices_ = data_.indices.size();
  glBindVertexArray(0);
  dirty_ = false;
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
