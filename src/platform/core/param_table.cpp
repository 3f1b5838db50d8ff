#include "platform/core/param_table.h"

#include <utility>

namespace engine {

namespace {
// As deep as the scene instantiator builds objects; iterative, so no file can overflow the stack.
constexpr int MAX_DEPTH = 256;

bool IsOfType(const nlohmann::json& c, const std::string& type) {
  if (!c.is_object()) return false;
  auto t = c.find("type");
  return t != c.end() && t->is_string() && t->get_ref<const std::string&>() == type;
}

const nlohmann::json* FindIn(const nlohmann::json& objects, const std::string& type) {
  // Depth first, in file order: the same entry the recursive walk found.
  std::vector<std::pair<const nlohmann::json*, int>> pending;
  auto pushChildren = [&pending](const nlohmann::json& nodes, int depth) {
    if (!nodes.is_array() || depth > MAX_DEPTH) return;
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) pending.push_back({&*n, depth});
  };
  pushChildren(objects, 1);
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_object()) continue;
    if (auto comps = node->find("components"); comps != node->end() && comps->is_array())
      for (const auto& c : *comps)
        if (IsOfType(c, type)) return &c;
    if (auto children = node->find("children"); children != node->end()) pushChildren(*children, depth + 1);
  }
  return nullptr;
}
}  // namespace

const nlohmann::json* FindComponentEntry(const nlohmann::json& doc, const std::string& type) {
  if (!doc.is_object()) return nullptr;
  auto objects = doc.find("objects");
  return objects == doc.end() ? nullptr : FindIn(*objects, type);
}

}  // namespace engine
