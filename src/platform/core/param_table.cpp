#include "platform/core/param_table.h"

namespace engine {

namespace {
const nlohmann::json* FindIn(const nlohmann::json& nodes, const std::string& type) {
  if (!nodes.is_array()) return nullptr;
  for (const auto& node : nodes) {
    if (!node.is_object()) continue;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
      for (const auto& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    if (auto children = node.find("children"); children != node.end())
      if (const nlohmann::json* found = FindIn(*children, type)) return found;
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
