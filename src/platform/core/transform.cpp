/*
 * Keeps a tree of placements whose world matrices are computed lazily. A local setter stores its
 * value, bumps this transform's version and marks it and its descendants dirty; the next
 * localToWorldMatrix call rebuilds whatever is dirty up the chain. World setters convert into the
 * parent's space and go through the local ones. SetParent and the destructor keep parent and child
 * pointers in step, and neither deletes a transform.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

Transform::~Transform() {
  if (parent_) std::erase(parent_->children_, this);
  for (Transform* c : children_) c->parent_ = nullptr;
}

void Transform::MarkDirty() {
  ++version_;
  MarkWorldDirty();
}

// A clean child always has a clean parent (computing a child cleans its parents),
// so a transform that is already dirty has only dirty descendants.
void Transform::MarkWorldDirty() {
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->MarkWorldDirty();
}

// Summed up the chain, so a write to a parent changes its descendants' versions without visiting
// them.
unsigned Transform::version() const {
  unsigned v = version_;
  for (const Transform* p = parent_; p; p = p->parent_) v += p->version_;
  return v;
}

// Only a real move shows; a write of the same value still bumps the version, as the
// physics takes any write by game code for a teleport.
void Transform::NoteShownChange() const {
  if (owner_) owner_->engine().activity().Changed();
}

void Transform::SetLocalPosition(Vec3 p) {
  if (p != localPosition_) NoteShownChange();
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
  q = glm::normalize(q);
  if (q != localRotation_) NoteShownChange();
  localRotation_ = q;
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  if (s != localScale_) NoteShownChange();
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation, and the parent's matrix last: local
    // (1,0,0) under an unrotated parent at (10,0,0) with scale 2 lands at (12,0,0).
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
    ++worldStamp_;
  }
  return world_;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  // Works from the quaternions because the matrix axes also carry scale.
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
  // A local delta is rotated but not scaled, so its length is in world units.
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vec3 eulerDeg, bool worldSpace) {
  Quat r = EulerToQuat(eulerDeg);
  // Multiplying on the left turns about the world's axes, on the right about the transform's own.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - position(), up)); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the links change, since all three are derived from the old parent chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      Vec3 ps = parent_->lossyScale();
      // World scale 6 under a parent of scale 2 becomes local 3; an axis where the parent's scale
      // is 0 takes the world value to avoid dividing by zero.
      localScale_ = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  MarkDirty();
  NoteShownChange();
  if (owner_) owner_->OnParentChanged();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_ && c->owner_->name() == head) {
      if (slash == std::string_view::npos) return c;
      // When the rest of the path fails here, the search goes on to later siblings of the same
      // name.
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  std::erase(c, this);
  // Clamped after the removal, so the index is the final place: moving a to 2 in [a,b,c] leaves
  // [b,c], then gives [b,c,a].
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
  NoteShownChange();  // the drawing order of UI siblings
}

}  // namespace engine
