#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

enum class LoadSceneMode { Single, Additive };

// A value that names a scene of the running engine. An invalid scene (from a failed
// lookup) reads as not loaded. Copies stay valid; they read as invalid once unloaded.
class Scene {
 public:
  Scene() = default;
  Scene(World* world, int handle) : world_(world), handle_(handle) {}

  bool IsValid() const;
  bool isLoaded() const;
  int buildIndex() const;
  std::string name() const;
  std::string path() const;
  int handle() const { return handle_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  bool operator==(const Scene& o) const { return handle_ == o.handle_; }

 private:
  World* world_ = nullptr;
  int handle_ = -1;
};

}  // namespace engine
