#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/runtime/input_script.h"
#include "platform/runtime/phone_event_router.h"
#include "support/test_engine.h"

namespace tarmac::e2e {

// A data directory of its own for one test, removed afterwards.
class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The real game, headless: the game installed as the executable installs it, the real
// scene list from build index 0, and input played from script text exactly as
// `tarmac --script` plays it (click OBJECT, key NAME, ...).
class ScriptedGame {
 public:
  struct Options {
    int title = 0;
    // Consent stored before the first frame, as after an acceptance in an earlier run.
    bool consentGiven = false;
    // A physics world, as the executable's runner adds one: car bodies move and trigger
    // volumes (zone bands, the course's waypoints) report.
    bool physics = false;
    // The stand-in ad networks' settings (as --ads-* options). By default they fill
    // nothing, as a tester's "no fill": the flows of other features are not covered by
    // an ad; the ads' own tests ask for fills.
    std::vector<std::pair<std::string, std::string>> adNetworks = {{"fill", "0"}};
    // Sound mixed into memory (AudioSystem::Render), to hear what a player would.
    bool loopbackAudio = false;
  };

  explicit ScriptedGame(const std::filesystem::path& dataDir) : ScriptedGame(dataDir, Options{}) {}
  // `endpoints`: `--endpoint NAME=URL` options (the loopback fakes of the online services).
  ScriptedGame(const std::filesystem::path& dataDir, Options options, std::vector<std::string> endpoints = {});

  engine::Engine& engine() { return test_.engine(); }
  engine::LogCapture& log() { return test_.log; }

  // Plays `script` (times count from now) one frame at a time until its last line has
  // run, then `settleFrames` more frames.
  void Play(const std::string& script, int settleFrames = 3);
  // One frame after the worker threads have handed back what they read, so that a
  // scene load takes the same number of frames however busy the machine is.
  void Step(int frames = 1);
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Runs frames until the active scene has this build index.
  bool WaitForScene(int buildIndex, int maxFrames = 600);
  // From the main menu: the drive button, then `modeButton` (BtFreeMode, BtTrafficMode,
  // BtCheckpointMode), until the game scene is active.
  bool DriveFromMenu(const std::string& modeButton);
  // DriveFromMenu, then frames until the game set-up is done (the car and the camera
  // ready), and three more.
  bool DriveUntilSetUp(const std::string& modeButton);

  int ActiveSceneIndex() { return engine().scenes().GetActiveScene().buildIndex(); }
  engine::GameObject* Find(const std::string& name) { return engine().Find(name); }

 private:
  engine::testing::TestEngine test_;
  engine::Input* input_ = nullptr;
  // The phone's SDL events of the scripts (finger, app): through the window's bridge and
  // lifecycle mapping, as a headless `tarmac --script` run sends them.
  std::unique_ptr<engine::PhoneEventRouter> phone_;
  // The phone fingers left down by one Play, for the next.
  engine::InputScript::FingersDown phoneFingers_;
};

}  // namespace tarmac::e2e
