#pragma once
// A headless engine with a fresh data folder, the game's component types and a scene
// list made by code: start (the managers the scene flow talks to), menu, game (with its
// traffic objects), workshop, world, three zones and the checkpoint course.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_install.h"
#include "app/manager_scenario_loader.h"
#include "platform/core/math.h"
#include "support/test_engine.h"

namespace tarmac::testing {

// A folder under the system's temporary directory, removed with the object.
class FreshDataDir {
 public:
  FreshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-flow-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~FreshDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Where the car loader puts the car outside checkpoint mode, and the course's start point
// (in the City_B zone).
inline const engine::Vec3 START_POINT{5, 0, 5};
inline const engine::Vec3 CHECKPOINT_START{-40, 0, 12};

class SceneFlowFixture : public ::testing::Test {
 protected:
  static constexpr int START = 0, MENU = 1, GAME = 2, WORKSHOP = 3, WORLD = 4, CITY_A = 5, CITY_B = 6,
                       FOREST = 7, COURSE = 8;

  SceneFlowFixture();

  // Loads the start scene as the executable does and runs its first frame.
  void Start();
  Manager_ScenarioLoader& loader();
  // Steps frames, letting worker reads arrive, until `done` or `maxFrames`.
  template <typename F>
  bool StepUntil(F done, int maxFrames = 400) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      t.StepAfterWorkers();
    }
    return done();
  }
  bool Loaded(int buildIndex);
  // Build indices of the loaded scenes, in the engine's order.
  std::vector<int> LoadedScenes();

  FreshDataDir data;
  engine::testing::TestEngine t;
  // What the scenario loader announced, in order: load starts and "end" for the set-up.
  std::vector<std::string> events;
};

}  // namespace tarmac::testing
