#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Generation-checked handle of a live engine object; index 0 is null.
struct ObjectHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
};

class Object;

// Slot table behind every handle. Main thread only.
class ObjectTable {
 public:
  static ObjectHandle Allocate(Object* o);
  static void Release(ObjectHandle h);
  static Object* Resolve(ObjectHandle h) {
    auto& s = Slots();
    if (h.index == 0 || h.index >= s.size()) return nullptr;
    const Slot& slot = s[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
  }
  static std::size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<std::uint32_t>& FreeList();
};

// Base of GameObject and Component: owns a slot so weak references can tell it died.
class Object {
 public:
  Object() : handle_(ObjectTable::Allocate(this)) {}
  virtual ~Object() { ObjectTable::Release(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }

 private:
  ObjectHandle handle_;
};

// Weak reference: reads as empty once the target is destroyed, so "set and alive" is one test.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
  template <typename U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return ObjectTable::Resolve(handle_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  ObjectHandle handle_{};
};

}  // namespace engine
