#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// Parsed scene and template files by asset path, read once. Thread-safe, so worker
// threads can read and parse ahead of the main thread.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(std::string assetDir) : assetDir_(std::move(assetDir)) {}

  // Returns null (and sets `error`) when the file is missing or not JSON.
  std::shared_ptr<const nlohmann::json> Get(const std::string& path, std::string* error = nullptr);
  // Reads and parses without caching (scene files are used once).
  std::shared_ptr<const nlohmann::json> Read(const std::string& path, std::string* error = nullptr) const;
  // Puts an in-memory document under a path (tests, generated templates).
  void Put(const std::string& path, nlohmann::json doc);
  std::string FullPath(const std::string& path) const;
  const std::string& assetDir() const { return assetDir_; }

 private:
  std::string assetDir_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> cache_;
};

}  // namespace engine
