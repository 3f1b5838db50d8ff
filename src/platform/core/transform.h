#pragma once
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;

// Placement of a game object: local position, rotation and scale relative to its parent.
// World values are derived on demand from the parent chain (cached until something moves).
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject* gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(EulerToQuat(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(EulerToQuat(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  void Translate(Vec3 delta, bool worldSpace = false);
  void Rotate(Vec3 eulerDeg, bool worldSpace = false);
  void LookAt(Vec3 target, Vec3 up = {0, 1, 0});

  // Reparenting. worldPositionStays keeps the world placement (local values change);
  // otherwise the local values are kept and the world placement follows the new parent.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name; a path "a/b" walks down.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Bumped on every change of this transform or an ancestor: lets renderers skip re-uploads.
  unsigned version() const;
  // Counts the times the world matrix was worked out anew, which any change of this
  // transform or an ancestor causes (it is worked out here when due). A reader that kept
  // it knows whether what it derived from the placement still holds without walking the
  // parents as version() does: culling and the physics ask it of hundreds each frame.
  unsigned worldStamp() const {
    if (dirty_) localToWorldMatrix();
    return worldStamp_;
  }

 private:
  void MarkDirty();
  void MarkWorldDirty();
  void NoteShownChange() const;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1};
  mutable bool dirty_ = true;
  mutable unsigned worldStamp_ = 0;
  unsigned version_ = 0;
};

}  // namespace engine
