#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/manager_scenario_loader.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace tarmac {

class GUI_Drive;

// The real scene list headless, as the executable runs it: input and physics systems,
// the game installed, consent given and the start scene asked for, settings in a fresh
// temporary folder that goes with the game. Frames are 1/60 s, each after the workers
// are idle, so that runs repeat.
class HeadlessGame {
 public:
  static constexpr double FRAME = 1.0 / 60.0;

  // `name` names the benchmark in the folder and in error messages.
  explicit HeadlessGame(const std::string& name);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  bool ok() const { return ok_; }
  engine::Engine& engine() { return *engine_; }
  engine::Input* input() { return input_; }

  void Step(int frames = 1);
  // One frame as Step runs it; returns how long the frame took, in wall milliseconds.
  double TimedStep();
  // Up and down the start street, pressed on the keyboard through the HUD: from frame 0
  // five seconds of gas, then five of brake (which stops the car and then reverses it).
  void PedalUpAndDown(int frame);
  bool Until(const std::function<bool()>& done, int maxFrames);
  // Waits for the menu, starts `mode` from the scenario loader and waits for the car on
  // the HUD; false, with a message naming the benchmark, when one never comes.
  bool StartMode(Manager_ScenarioLoader::GameMode mode);
  // The driving HUD, null until the game scene has one.
  static GUI_Drive* Hud();

 private:
  std::string name_;
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Input* input_ = nullptr;
  bool ok_ = false;
};

}  // namespace tarmac
