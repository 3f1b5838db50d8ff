// The phone's own events on the real scene list, headless: two fingers on the HUD (gas
// held while the other steers), the system sending the game away and back while driving
// and while paused, the back key, and the low-memory warning. Every one goes in as the
// SDL event a phone produces, through the bridge and lifecycle mapping the window uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/manager_scenario_loader.h"
#include "game_base/manager_player_settings.h"
#include "menus/gui_game_menu.h"
#include "menus/manager_game_menu.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "platform/runtime/input_script.h"
#include "platform/vehicle/vehicle_physics.h"
#include "scripted_game.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac::e2e {
namespace {

constexpr int MENU_SCENE = 1;

// A short 16-bit mono WAV file that no part of the game uses.
std::string WriteBlip(const std::filesystem::path& path) {
  const std::uint32_t rate = 8000, samples = 800, bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 16) < 8 ? 8000 : -8000));
  return path.string();
}

class PhoneEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    ASSERT_TRUE(game->WaitForScene(MENU_SCENE));
    ASSERT_TRUE(game->DriveFromMenu("BtFreeMode"));
    ASSERT_TRUE(game->StepUntil([&] { return Hud() && Hud()->isCarReady; }, 3000));
    car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
    menu = Manager_GameMenu::instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->guiGameMenu.Get(), nullptr);
    game->Step(60);  // the car settles on its wheels
  }
  static GUI_Drive* Hud() {
    Manager_Drive* drive = Manager_Drive::instance();
    return drive ? drive->guiDrive.Get() : nullptr;
  }
  VehicleVarnelInput* Pedals() const { return car->GetComponent<VehicleVarnelInput>(); }
  float Speed() const { return car->GetComponent<engine::VehiclePhysics>()->speed(); }
  float Heading() const { return car->transform().eulerAngles().y; }
  // Flag, time scale, listener and panel together, as the pause screen keeps them.
  void ExpectPaused(bool paused) {
    EXPECT_EQ(menu->gameIsPaused, paused);
    EXPECT_FLOAT_EQ(game->engine().time().timeScale(), paused ? 0.0f : 1.0f);
    EXPECT_EQ(engine::AudioListener::pause(game->engine()), paused);
    engine::GameObject* panel = menu->guiGameMenu->pnPause.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->activeSelf(), paused);
  }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::GameObject* car = nullptr;
  Manager_GameMenu* menu = nullptr;
};

TEST_F(PhoneEventsTest, GasHeldByOneFingerWhileTheOtherSteers) {
  game->Play("0 finger 0 down BtGas\n+3 log gas for 3 s\n", 0);
  ASSERT_GT(Speed(), 5.0f) << "the gas finger did not drive the car";
  EXPECT_GT(Pedals()->gas, 0.9f);
  const float headingBefore = Heading();

  // A second finger on the right arrow: the gas finger stays down and the car turns.
  game->Play("0 finger 1 down BtRight\n+1.5 log steering\n", 0);
  EXPECT_GT(Pedals()->dirRight, 0.5f);
  EXPECT_GT(Pedals()->gas, 0.9f) << "the second finger released the first";
  float turned = std::remainder(Heading() - headingBefore, 360.0f);
  EXPECT_GT(turned, 5.0f) << "heading " << headingBefore << " -> " << Heading();

  // Lifting the steering finger lets the wheel go; the gas is still held.
  game->Play("0 finger 1 up\n+1 log straight\n", 0);
  EXPECT_LT(Pedals()->dirRight, 0.1f);
  EXPECT_GT(Pedals()->gas, 0.9f);
  const float speedHeld = Speed();
  game->Play("0 finger 0 up\n+1 log coasting\n", 0);
  EXPECT_LT(Pedals()->gas, 0.1f);
  EXPECT_LT(Speed(), speedHeld);
}

// Sent away while driving: the held finger is let go (a phone sends no finger-up for it),
// the game is not paused, and one frame after the return time runs as before.
TEST_F(PhoneEventsTest, SentAwayWhileDrivingComesBackDrivingWithNothingHeld) {
  game->Play("0 finger 0 down BtGas\n+2 log gas\n", 0);
  ASSERT_GT(Pedals()->gas, 0.9f);
  engine::Application& app = game->engine().app();
  game->Play("0 app background\n", 0);
  EXPECT_TRUE(app.isPaused());
  EXPECT_FALSE(app.hasFocus());
  game->engine().time().SetTimeScale(0.5f);  // whatever the interruption left
  game->Play("0 app foreground\n", 2);
  EXPECT_FALSE(app.isPaused());
  EXPECT_TRUE(app.hasFocus());
  ExpectPaused(false);
  game->Step(60);  // the pedal's ramp back to rest
  EXPECT_LT(Pedals()->gas, 0.1f) << "the gas stayed pressed across the interruption";
  EXPECT_EQ(Manager_CarLoader::instance()->playerCar(), car) << "the car was not kept";
  // The same finger id works again after the return.
  game->Play("0 finger 0 down BtGas\n+1 log gas again\n", 0);
  EXPECT_GT(Pedals()->gas, 0.9f);
  game->Play("0 finger 0 up\n", 0);
}

// Paused with a finger on the HUD's pause button, sent away and back, then the back key:
// the pause holds across the interruption, and back resumes with sound and time.
TEST_F(PhoneEventsTest, PauseHoldsAcrossTheSystemAndTheBackKeyResumes) {
  game->Play("0 finger 3 down BtPause\n+0.05 finger 3 up\n", 2);
  ExpectPaused(true);
  Manager_PlayerSettings::instance()->SetSoundVolume(0.4f);
  const engine::Vec3 where = car->transform().position();

  for (const char* away : {"background", "focus-lost"}) {
    SCOPED_TRACE(away);
    game->Play(std::string("0 app ") + away + "\n", 0);
    game->engine().time().SetTimeScale(1.0f);  // something outside set the clock running
    game->Play(std::string("0 app ") + (std::string(away) == "background" ? "foreground" : "focus-gained") + "\n", 2);
    ExpectPaused(true);
  }
  game->Step(30);
  EXPECT_LT(glm::distance(car->transform().position(), where), 0.01f) << "the car moved while paused";

  game->Play("0 app back\n", 2);
  ExpectPaused(false);
  EXPECT_FLOAT_EQ(Manager_PlayerSettings::instance()->GetSoundVolume(), 0.4f);
  game->Play("0 app back\n", 2);
  ExpectPaused(true);
  game->Play("0 app back\n", 2);
  ExpectPaused(false);
}

// The low-memory warning drops the sound clips nobody plays and nothing else: the music
// keeps playing, the pause state and the car stay, and a dropped clip loads again.
TEST_F(PhoneEventsTest, LowMemoryDropsOnlyWhatNothingUses) {
  engine::AudioSystem& audio = engine::AudioSystem::Of(game->engine());
  const std::string blip = WriteBlip(dir.path() / "blip.wav");
  ASSERT_NE(audio.GetClip(blip, ""), nullptr);  // kept by the cache alone
  ASSERT_NE(menu->audioSource.Get(), nullptr);
  ASSERT_TRUE(menu->audioSource->isPlaying());
  const int keptBefore = audio.keptClipCount();
  game->Play("0 finger 0 down BtPause\n+0.05 finger 0 up\n", 2);
  ExpectPaused(true);

  game->Play("0 app low-memory\n", 2);
  EXPECT_EQ(game->engine().app().lowMemoryReports(), 1);
  EXPECT_LT(audio.keptClipCount(), keptBefore);
  ExpectPaused(true);
  EXPECT_NE(menu->audioSource->clip(), nullptr);
  EXPECT_EQ(Manager_CarLoader::instance()->playerCar(), car);
  EXPECT_NE(audio.GetClip(blip, ""), nullptr) << "a dropped clip loads again";

  game->Play("0 app back\n", 2);
  ExpectPaused(false);
  EXPECT_TRUE(menu->audioSource->isPlaying());
}

// The phone lines parse as documented; a wrong phase or event stops the script at load.
TEST(PhoneScriptLines, ParseOrSayWhatIsWrong) {
  const struct {
    const char* line;
    const char* error;  // part of the message, empty when the line is good
  } cases[] = {
      {"1 finger 0 down BtGas", ""},
      {"1 finger 2 down 100 200", ""},
      {"+0.5 finger 2 move BtRight", ""},
      {"1 finger 2 up", ""},
      {"1 app background", ""},
      {"1 app low-memory", ""},
      {"1 app back", ""},
      {"1 finger x down BtGas", "needs a number"},
      {"1 finger 0 press BtGas", "down, move or up"},
      {"1 finger 0 down", "needs an object name or X Y"},
      {"1 finger 0", "needs down, move or up"},
      {"1 app sleep", "unknown app event 'sleep'"},
      {"1 app", "needs 1 argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    engine::InputScript script;
    std::string error = script.Parse(c.line);
    if (*c.error) EXPECT_NE(error.find(c.error), std::string::npos) << error;
    else EXPECT_EQ(error, "");
  }
}

}  // namespace
}  // namespace tarmac::e2e
