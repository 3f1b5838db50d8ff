/*
 * Runs callbacks for UI events, each either a function or a component method named in scene data.
 * Reading checks the method name against the method table, so methods must be registered before a
 * scene that uses them is read. Running looks the name up again and tries the target's components
 * in order until one is of the right type.
 */
#include "platform/ui/ui_callback.h"

#include "platform/core/field_readers.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

std::map<std::string, UIMethodTable::Method>& UIMethodTable::Table() {
  // Built on first use, so registration works from static initialisers in whatever order they run.
  static std::map<std::string, Method> table;
  return table;
}

const UIMethodTable::Method* UIMethodTable::Find(const std::string& qualifiedName) {
  auto it = Table().find(qualifiedName);
  return it == Table().end() ? nullptr : &it->second;
}

UICallback::UICallback(GameObject* target, std::string qualifiedMethod)
    : target_(std::make_shared<Ref<GameObject>>(target)),
      method_(std::make_shared<const std::string>(std::move(qualifiedMethod))) {}

const std::string& UICallback::method() const {
  // The result is a reference, so the empty case needs a string that outlives the call.
  static const std::string none;
  return method_ ? *method_ : none;
}

bool UICallback::RunBound() const {
  if (!target_ || !*target_ || !method_) return false;
  const UIMethodTable::Method* m = UIMethodTable::Find(*method_);
  if (!m) return false;
  GameObject* go = target_->Get();
  // By index, read again each time: the method may add components to its object.
  for (std::size_t i = 0; i < go->components().size(); ++i)
    if ((*m)(*go->components()[i])) return true;
  return false;
}

bool UICallback::IsValid() const {
  if (fn_) return true;
  return target_ && *target_ && method_ && UIMethodTable::Find(*method_);
}

bool UICallback::Execute() const {
  // A function takes precedence over a bound method.
  if (fn_) {
    fn_();
    return true;
  }
  // An empty callback fails quietly; one with a target that finds no receiver is logged.
  if (!target_) return false;
  if (!RunBound()) {
    Log::Warning("UI callback " + method() + " found no receiver" +
                 (*target_ ? " on '" + target_->Get()->name() + "'" : std::string(" (target destroyed)")));
    return false;
  }
  return true;
}

bool UICallback::Read(const nlohmann::json& j, UICallback& out, FieldContext& ctx, std::string& err) {
  if (j.is_null()) return out = UICallback(), true;
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
    return err = "expected {\"target\": \"@id\", \"method\": \"Type.Method\"}", false;
  const std::string method = j["method"].get<std::string>();
  if (method.find('.') == std::string::npos) return err = "method must be written Type.Method", false;
  if (!UIMethodTable::Find(method)) return err = "no UI method named " + method, false;
  UICallback cb;
  cb.method_ = std::make_shared<const std::string>(method);
  cb.target_ = std::make_shared<Ref<GameObject>>();
  if (!FieldTraits<Ref<GameObject>>::Read(j["target"], *cb.target_, ctx, err)) return false;
  // Assigned only after every check has passed, so a failed read leaves out as it was.
  out = std::move(cb);
  return true;
}

bool FieldTraits<UICallbackList>::Read(const nlohmann::json& j, UICallbackList& out, FieldContext& ctx,
                                       std::string& err) {
  out.Clear();
  if (j.is_null()) return true;
  if (j.is_object()) {
    UICallback cb;
    if (!UICallback::Read(j, cb, ctx, err)) return false;
    out.Add(std::move(cb));
    return true;
  }
  if (!j.is_array()) return err = "expected a list of callbacks", false;
  for (size_t i = 0; i < j.size(); ++i) {
    UICallback cb;
    // The index tells which entry failed; the entries before it stay in the list.
    if (!UICallback::Read(j[i], cb, ctx, err)) return err = "callback " + std::to_string(i) + ": " + err, false;
    out.Add(std::move(cb));
  }
  return true;
}

void UICallbackList::RemoveOwner(const void* owner) {
  // Callbacks without an owner hold null, so a null owner would remove all of those.
  if (!owner) return;
  std::erase_if(list_, [owner](const UICallback& c) { return c.owner() == owner; });
}

bool UICallbackList::IsValid() const {
  for (auto& c : list_)
    if (c.IsValid()) return true;
  return false;
}

void UICallbackList::Execute() const {
  // A lone callback (a picker's preview, while a finger drags) runs from a copy of its
  // own, which allocates nothing.
  if (list_.size() == 1) {
    const UICallback only = list_.front();
    only.Execute();
    return;
  }
  // A callback added during this run is not in the copy and waits for the next Execute; one
  // removed still runs.
  std::vector<UICallback> copy = list_;
  for (auto& c : copy) c.Execute();
}

}  // namespace engine
