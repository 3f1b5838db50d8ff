#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/async_operation.h"
#include "platform/core/event.h"
#include "platform/core/scene.h"

namespace engine {

class Engine;
class SceneInstantiator;

// Scenes by build index (assets/scenes/build.json). Plain loads take effect when the
// frame ends; asynchronous loads read and parse on a worker thread, create objects on
// the main thread within a per-frame budget, and count as loaded only when complete.
// A single-mode load replaces every loaded scene except the kept objects.
class SceneManager {
 public:
  using SceneBuilder = std::function<void(Engine&, Scene)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  bool LoadBuildList(const std::string& assetPath);
  void SetBuildList(std::vector<std::string> scenePaths);
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  std::string ScenePathByBuildIndex(int index) const;
  // A scene made by code instead of a file, under a path the build list can name.
  void RegisterBuilder(const std::string& path, SceneBuilder builder);

  // Logs an error and does nothing when no scene has that index.
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // No handle (null) when no scene has that index.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads the first loaded scene with that index; null when none is loaded.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

  Scene GetActiveScene() const;
  bool SetActiveScene(Scene scene);
  int sceneCount() const;
  Scene GetSceneAt(int i) const;
  Scene GetSceneByBuildIndex(int buildIndex) const;
  Scene GetSceneByName(const std::string& name) const;
  bool IsLoading() const { return !jobs_.empty() || !plain_.empty(); }
  // True while a single-mode load takes down the scenes it replaces, over frames: the
  // world is partly gone (its camera perhaps first), so the screen keeps its last picture.
  bool ReplacingScenes() const;

  // Raised after every object of the scene has had Awake/OnEnable, before any Start.
  Event<Scene, LoadSceneMode> sceneLoaded;
  Event<Scene> sceneUnloaded;

  // Content that a scene's components build after their Awake (generated geometry and
  // colliders) keeps the scene's load handle from reporting done until it is in place:
  // HoldLoad from Awake, ReleaseLoad once finished. The scene's objects are awake and the
  // scene reads as loaded while held; only the handle waits. Unloading a held scene
  // completes its handle.
  void HoldLoad(int sceneHandle);
  void ReleaseLoad(int sceneHandle);
  bool IsLoadHeld(int sceneHandle) const { return holds_.count(sceneHandle) > 0; }

  // Main-thread time per frame, on the engine's work clock (counted work in fixed-step
  // runs), for creating objects of asynchronous loads and for destroying the objects of
  // scenes being unloaded (also those a single-mode load replaces: the new scene wakes
  // once the last of them is gone). 0: all in one frame.
  void SetFrameBudget(double seconds) { budget_ = seconds; }

  // Called by the engine at the end of each frame.
  void EndOfFrame();

 private:
  struct Job {
    int buildIndex;
    LoadSceneMode mode;
    std::string path;
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<const nlohmann::json> doc;
    std::string readError;
    int objectCount = -1;  // counted on the worker
    bool readDone = false;
    bool created = false;  // every object exists; the scene is finished in the next frame
    bool retiring = false;  // destroying the scenes this single-mode load replaces
    bool waited = false;    // a plain single-mode load has let the frame that asked end
    int sceneHandle = -1;
    std::unique_ptr<SceneInstantiator> inst;
  };
  struct Unload {
    int sceneHandle;
    std::shared_ptr<AsyncOperation> op;
  };
  bool ValidIndex(int i) const { return i >= 0 && i < static_cast<int>(buildList_.size()); }
  std::string SceneName(const std::string& path) const;
  void StartRead(const std::shared_ptr<Job>& job);
  using Deadline = double;  // on the engine's work clock
  // Returns true once the job has finished.
  bool Advance(Job& job, double budget, Deadline deadline);
  // Destroys the scenes a single-mode load replaces, within the frame's budget: true once
  // none is left.
  bool RetireReplacedScenes(const Job& job, Deadline deadline);
  // A load of `buildIndex`, or null (with an error logged) when it is not in the list.
  std::shared_ptr<Job> NewJob(int buildIndex, LoadSceneMode mode);
  // A loaded scene other than the job's own: what a single-mode load takes down.
  bool Replaces(const Job& job, int sceneHandle) const;
  bool HasObjectsToRetire(const Job& job) const;
  void Finish(Job& job);
  void ReleaseDocument(Job& job);
  void DropHolds(int sceneHandle);
  void ReturnFreedMemory();

  Engine& engine_;
  // Set while a worker is about to hand freed memory back to the system.
  std::shared_ptr<std::atomic<bool>> trimQueued_ = std::make_shared<std::atomic<bool>>(false);
  std::vector<std::string> buildList_;
  std::map<std::string, SceneBuilder> builders_;
  std::deque<std::shared_ptr<Job>> jobs_;
  std::vector<std::shared_ptr<Job>> plain_;
  std::vector<Unload> unloads_;
  std::map<int, int> holds_;
  std::map<int, std::shared_ptr<AsyncOperation>> heldOps_;
  double budget_ = 0.002;
};

}  // namespace engine
