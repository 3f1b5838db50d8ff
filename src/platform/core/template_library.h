#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <set>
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
  // A template's problems are the same each time it is stamped (a city stamps its lamp a few
  // hundred times): true only the first time `message` is reported for `path` since the
  // document was read or put.
  bool FirstReport(const std::string& path, const std::string& message);
  const std::string& assetDir() const { return assetDir_; }

 private:
  std::string assetDir_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> cache_;
  std::map<std::string, std::set<std::string>> reported_;
};

}  // namespace engine
