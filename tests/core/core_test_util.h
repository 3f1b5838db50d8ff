#pragma once
// Small components and helpers shared by the core tests: a hook recorder that writes
// into one trace, a component with one field of each kind the scene loader reads, and
// a temporary asset folder for scene and template files.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_registration.h"
#include "platform/core/engine.h"
#include "support/test_engine.h"

namespace engine::coretest {

// The trace every Hooks component writes to; tests point it at their own vector.
inline std::vector<std::string>* g_trace = nullptr;

inline void Record(const std::string& entry) {
  if (g_trace) g_trace->push_back(entry);
}

// Records each lifecycle hook as "<label>.<Hook>".
class Hooks : public Component {
 public:
  Hooks() = default;
  explicit Hooks(std::string l) : label(std::move(l)) {}
  std::string label = "h";
  void Awake() override { Record(label + ".Awake"); }
  void OnEnable() override { Record(label + ".OnEnable"); }
  void Start() override { Record(label + ".Start"); }
  void FixedUpdate() override { Record(label + ".FixedUpdate"); }
  void Update() override { Record(label + ".Update"); }
  void LateUpdate() override { Record(label + ".LateUpdate"); }
  void OnDisable() override { Record(label + ".OnDisable"); }
  void OnDestroy() override { Record(label + ".OnDestroy"); }
};

// Keeps its object across single loads, the way the game's marker does.
class Keep : public Component {
 public:
  void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};

// One field of each kind a scene file can set; Awake notes what was already resolved.
class Fields : public Component {
 public:
  float speed = 0;
  int count = 0;
  bool flag = false;
  std::string text;
  Vec3 offset{0, 0, 0};
  Ref<GameObject> target;
  Ref<Fields> peer;
  std::vector<Ref<GameObject>> list;
  TemplateRef prefab;
  bool targetSetInAwake = false;
  Vec3 positionInAwake{0, 0, 0};
  void Awake() override {
    targetSetInAwake = static_cast<bool>(target);
    positionInAwake = transform().position();
  }
};

inline void RegisterTestComponents(ComponentRegistry& r) {
  r.Register<Hooks>("Hooks").Field("label", &Hooks::label);
  r.Register<Keep>("Keep");
  r.Register<Fields>("Fields")
      .Field("speed", &Fields::speed)
      .Field("count", &Fields::count)
      .Field("flag", &Fields::flag)
      .Field("text", &Fields::text)
      .Field("offset", &Fields::offset)
      .Field("target", &Fields::target)
      .Field("peer", &Fields::peer)
      .Field("list", &Fields::list)
      .Field("prefab", &Fields::prefab);
}

// A folder under the system temp dir, removed with the object.
class TempDir {
 public:
  TempDir() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tarmac-core-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data()) ? std::string(buf.data()) : pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  // Writes `text` at `relative`, creating folders on the way.
  void Write(const std::string& relative, const std::string& text) const {
    auto full = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }

 private:
  std::string path_;
};

// An engine whose assets are a temp dir, with the test components registered.
inline EngineOptions OptionsFor(const TempDir& dir) {
  EngineOptions o = testing::TestEngine::DefaultOptions();
  o.assetDir = dir.path();
  o.loadProjectSettings = false;
  return o;
}

inline std::size_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<std::size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

}  // namespace engine::coretest
