/*
 * Drives the whole game in-process for end-to-end tests. The constructor sets the data path and
 * the systems up first, then installs the game and loads scene 0. Play feeds script events into
 * the input and the phone router, and Step advances the engine. StepUntil polls a condition
 * between frames, and the scene and drive helpers are built from these calls.
 */
#include "scripted_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/game_install.h"
#include "app/manager_scenario_loader.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/input_script.h"
#include "platform/runtime/launch_options.h"
#include "platform/runtime/ui_object_locator.h"
#include "platform/storage/preferences.h"

namespace tarmac::e2e {

TempDataDir::TempDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-e2e-XXXXXX").string();
  // mkdtemp replaces the Xs in the buffer itself, so `pattern` must be writable. On failure path_
  // stays empty, which makes the destructor skip the removal.
  if (char* made = mkdtemp(pattern.data())) path_ = made;
  EXPECT_FALSE(path_.empty()) << "no temporary data directory";
}

TempDataDir::~TempDataDir() {
  // With an error code, remove_all reports a failed deletion there instead of throwing a
  // filesystem error out of the destructor.
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

ScriptedGame::ScriptedGame(const std::filesystem::path& dataDir, Options options, std::vector<std::string> endpoints) {
  engine().app().SetPersistentDataPath(dataDir.string());
  // As in the executable's headless runs: frame budgets count work, so a test's frames do
  // not depend on how busy the machine is.
  engine().workClock().SetCountsWork(true);
  input_ = engine().AddSystem(std::make_unique<engine::Input>(&engine().time()));
  phone_ = std::make_unique<engine::PhoneEventRouter>(*input_, engine().app());
  // The device opens as the game's does: when the game first needs sound.
  if (options.loopbackAudio)
    engine().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioBackend::Loopback, &engine().time(),
                                                             engine::DeviceOpening::OnFirstSound));
  engine::LaunchOptions launch;
  launch.headless = true;
  launch.title = options.title;
  launch.dataDir = dataDir.string();
  launch.endpoints = std::move(endpoints);
  launch.adNetworkSettings = options.adNetworks;
  EXPECT_TRUE(InstallGame(engine(), launch));
  if (options.physics) engine().AddSystem(std::make_unique<engine::PhysicsWorld>(engine()));
  if (options.consentGiven) engine::Preferences::Of(engine()).plain().SetInt("gdpr", 1);
  engine().scenes().LoadScene(0);
}

void ScriptedGame::Play(const std::string& script, int settleFrames) {
  engine::InputScript steps;
  ASSERT_EQ(steps.Parse(script), "");
  steps.SetLocator([this](const std::string& name) { return engine::LocateUIObject(engine(), name); });
  steps.SetSdlEventSink([this](const SDL_Event& e) { phone_->Deliver(e); });
  // Each Play parses into a fresh InputScript, so fingers still held from the previous call are
  // handed over here and read back after the loop.
  steps.SetFingersDown(phoneFingers_);
  const double start = engine().time().unscaledTime();
  for (int frame = 0; !steps.finished(); ++frame) {
    // A failed ASSERT returns from Play alone: the calling test runs on, and phoneFingers_ keeps
    // its earlier value.
    ASSERT_LT(frame, 3600) << "script did not finish:\n" << script;
    steps.Advance(engine(), input_, engine().time().unscaledTime() - start);
    Step();
  }
  phoneFingers_ = steps.fingersDown();
  Step(settleFrames);
}

void ScriptedGame::Step(int frames) {
  for (int i = 0; i < frames; ++i) test_.StepAfterWorkers();
}

bool ScriptedGame::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // The condition is tested before each frame and once more here, so one that comes true on the
  // last permitted frame still counts.
  return done();
}

bool ScriptedGame::WaitForScene(int buildIndex, int maxFrames) {
  return StepUntil([&] { return ActiveSceneIndex() == buildIndex && !engine().scenes().IsLoading(); }, maxFrames);
}

bool ScriptedGame::DriveFromMenu(const std::string& modeButton) {
  constexpr int GAME_SCENE = 2;
  Step(2);
  Play("0 click BtDrive\n+0.2 click " + modeButton + "\n", 0);
  return WaitForScene(GAME_SCENE);
}

bool ScriptedGame::DriveUntilSetUp(const std::string& modeButton) {
  if (!DriveFromMenu(modeButton)) return false;
  Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
  if (!loader) return false;
  bool done = false;
  loader->OnGameSceneLoaded.Add([&done] { done = true; }, this);
  const bool setUp = StepUntil([&] { return done; }, 3000);
  // The callback holds a reference to the local `done`, so it must be removed on timeout as well,
  // before this function returns.
  loader->OnGameSceneLoaded.RemoveOwner(this);
  if (setUp) Step(3);
  return setUp;
}

}  // namespace tarmac::e2e
