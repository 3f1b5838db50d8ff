/*
 * Loads JSON objects from disk and shares them as immutable documents, cached under the path as
 * given. Get goes through Read on a miss, while Put stores a document directly. One mutex guards
 * the cache and the reported messages.
 */
#include "platform/core/template_library.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

std::string TemplateLibrary::FullPath(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return path;
  return assetDir_ + "/" + path;
}

std::shared_ptr<const nlohmann::json> TemplateLibrary::Read(const std::string& path, std::string* error) const {
  std::ifstream in(FullPath(path), std::ios::binary);
  if (!in) {
    if (error) *error = "file not found";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions turned off, bad input yields a discarded value, which the check below turns
  // into an error.
  auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "not valid JSON";
    return nullptr;
  }
  if (!doc.is_object()) {
    if (error) *error = "not a JSON object";
    return nullptr;
  }
  return std::make_shared<const nlohmann::json>(std::move(doc));
}

std::shared_ptr<const nlohmann::json> TemplateLibrary::Get(const std::string& path, std::string* error) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  }
  // Parsing runs outside the lock, so other threads can use the cache meanwhile. Two that miss the
  // same path may both read it; the later store wins. Failures are not cached, so the next call
  // tries again.
  auto doc = Read(path, error);
  if (!doc) return nullptr;
  std::lock_guard lock(mutex_);
  cache_[path] = doc;
  return doc;
}

void TemplateLibrary::Put(const std::string& path, nlohmann::json doc) {
  std::lock_guard lock(mutex_);
  cache_[path] = std::make_shared<const nlohmann::json>(std::move(doc));
  reported_.erase(path);  // a new document: its problems are news again
}

bool TemplateLibrary::FirstReport(const std::string& path, const std::string& message) {
  std::lock_guard lock(mutex_);
  return reported_[path].insert(message).second;
}

}  // namespace engine
