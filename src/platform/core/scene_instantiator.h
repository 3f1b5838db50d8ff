#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// Builds the objects of a scene or template document, in two phases: create every
// object (resumable, so a load can spread over frames within a time budget), then
// resolve the "@id" references between them. Bad entries are reported with the file
// and object name and skipped; everything else in the file still loads.
//
// Document: {"objects": [node...]}; node: {"id", "name", "tag", "layer", "active",
// "transform": {"position", "rotation" (Euler degrees), "scale"}, "components":
// [{"type": "Name", "enabled": bool, field: value...}], "children": [node...]}
// or {"template": "path", ...overrides of name, tag, layer, active, transform}.
class SceneInstantiator {
 public:
  // `knownTotal` is the document's object count when the caller has it (counted on the
  // worker that parsed the file); otherwise it is counted here.
  // A scene file, or a template that code or another document stamps (possibly many times):
  // a template is held to MAX_TEMPLATE_OBJECTS and may not hold scene-only component types.
  enum class Source { Scene, Template };

  SceneInstantiator(Engine& engine, std::shared_ptr<const nlohmann::json> doc, std::string file, int sceneHandle,
                    Transform* parent = nullptr, int knownTotal = -1, Source source = Source::Scene);

  // Creates objects until `budgetSeconds` have passed on the engine's work clock (<= 0: no limit).
  // Returns true once every object exists and references are resolved.
  bool Step(double budgetSeconds);
  bool done() const { return done_; }
  float progress() const { return total_ ? static_cast<float>(created_) / total_ : 1.0f; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  int errorCount() const { return errors_; }

  // Runs the whole template at once; objects are activated (Awake/OnEnable) unless
  // their scene is still loading. Returns the first root or null.
  static GameObject* InstantiateNow(Engine& engine, const std::string& path, int sceneHandle, Transform* parent,
                                    std::vector<GameObject*>* roots = nullptr);
  // Objects in a document, children included (0 when it has no "objects" array).
  static int CountObjects(const nlohmann::json& doc);

  // Content limits: deeper "children" are skipped, a template with more objects is refused,
  // and an object keeps only its first MAX_COMPONENTS components; each with an error.
  static constexpr int MAX_DEPTH = 256;
  static constexpr int MAX_TEMPLATE_OBJECTS = 512;
  static constexpr int MAX_COMPONENTS = 64;
  // A short, safe description of a content value for a message: its type and a prefix.
  static std::string Describe(const nlohmann::json& value);

 private:
  struct Pending {
    const nlohmann::json* node;
    Transform* parent;
    int depth;
  };
  void CreateNode(const nlohmann::json& node, Transform* parent, int depth);
  GameObject* CreateFromTemplate(const nlohmann::json& node, Transform* parent);
  void ApplyObjectFields(GameObject& go, const nlohmann::json& node);
  void ApplyTransform(GameObject& go, const nlohmann::json& t);
  void AddComponents(GameObject& go, const nlohmann::json& list);
  void Error(const std::string& objectName, const std::string& what);
  void Report(const std::string& line);
  static int CountNodes(const nlohmann::json& nodes);

  Engine& engine_;
  std::shared_ptr<const nlohmann::json> doc_;
  std::string file_;
  int sceneHandle_;
  Transform* parent_;
  std::vector<Pending> stack_;
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<std::function<void()>> fixups_;
  int total_ = 0;
  int created_ = 0;
  int errors_ = 0;
  bool done_ = false;
  int templateDepth_ = 0;
  Source source_ = Source::Scene;
};

}  // namespace engine
