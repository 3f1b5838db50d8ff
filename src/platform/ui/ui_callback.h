#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "platform/core/object.h"

namespace engine {

class Component;
class GameObject;

// Methods that scene files may bind to UI callbacks, by component type name:
//   UIMethodTable::Register<GUI_MainMenu>("GUI_MainMenu", "ShowGameMode", &GUI_MainMenu::ShowGameMode);
// This is type metadata, like the registry's field tables, filled once at start-up.
class UIMethodTable {
 public:
  // Runs the method on `c` when `c` is of the method's type; false otherwise.
  using Method = std::function<bool(Component&)>;
  template <typename T>
  static void Register(const std::string& typeName, const std::string& method, void (T::*fn)()) {
    Table()[typeName + "." + method] = [fn](Component& c) {
      T* t = dynamic_cast<T*>(&c);
      if (t) (t->*fn)();
      return t != nullptr;
    };
  }
  // "Type.Method"; null when nothing is registered under that name.
  static const Method* Find(const std::string& qualifiedName);

 private:
  static std::map<std::string, Method>& Table();
};

// One UI callback: a function set from code, or a method of a component bound in a
// scene file ({"target": "@id", "method": "Type.Method"}), looked up when it runs so
// that a destroyed target simply makes the callback invalid.
class UICallback {
 public:
  UICallback() = default;
  UICallback(std::function<void()> fn, const void* owner = nullptr) : fn_(std::move(fn)), owner_(owner) {}
  UICallback(GameObject* target, std::string qualifiedMethod);

  // Runs it; false (and nothing happens) when it is not valid.
  bool Execute() const;
  bool IsValid() const;
  const void* owner() const { return owner_; }
  const std::string& method() const;

  static bool Read(const nlohmann::json& j, UICallback& out, FieldContext& ctx, std::string& err);

 private:
  // Runs the bound method on the first fitting component of the target.
  bool RunBound() const;

  std::function<void()> fn_;
  const void* owner_ = nullptr;
  // Shared so that the scene loader's second phase can fill it after copies were made,
  // and, with the method's name, so that copying a callback to run it allocates nothing.
  std::shared_ptr<Ref<GameObject>> target_;
  std::shared_ptr<const std::string> method_;
};

// A list of callbacks that can be replaced (Set) or appended to (Add); Execute runs a
// copy, so a callback may change the list it belongs to (a dialog closing itself).
class UICallbackList {
 public:
  void Set(UICallback cb) {
    list_.clear();
    list_.push_back(std::move(cb));
  }
  void Add(UICallback cb) { list_.push_back(std::move(cb)); }
  void Set(std::function<void()> fn) { Set(UICallback(std::move(fn))); }
  void Add(std::function<void()> fn) { Add(UICallback(std::move(fn))); }
  // Removes every callback added with this owner.
  void RemoveOwner(const void* owner);
  void Clear() { list_.clear(); }
  // True when at least one callback can run.
  bool IsValid() const;
  void Execute() const;
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  const std::vector<UICallback>& callbacks() const { return list_; }

 private:
  std::vector<UICallback> list_;
};

template <>
struct FieldTraits<UICallback> {
  static bool Read(const nlohmann::json& j, UICallback& o, FieldContext& c, std::string& e) {
    return UICallback::Read(j, o, c, e);
  }
};

// A list is written as an array of callbacks, or a single callback object.
template <>
struct FieldTraits<UICallbackList> {
  static bool Read(const nlohmann::json& j, UICallbackList& out, FieldContext& ctx, std::string& err);
};

}  // namespace engine
