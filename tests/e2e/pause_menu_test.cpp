// The pause screen in the running game, headless: pausing from the HUD and with the back
// key, the back-key sequence, settings changed while paused, and the exit to the menu.
#include <gtest/gtest.h>

#include <memory>

#include "app/manager_scenario_loader.h"
#include "menus/gui_game_menu.h"
#include "menus/manager_game_menu.h"
#include "menus/manager_player_settings.h"
#include "platform/audio/audio_listener.h"
#include "platform/ui/ui_slider.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

constexpr int MENU_SCENE = 1;
constexpr int GAME_SCENE = 2;

class PauseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true});
    ASSERT_TRUE(game->WaitForScene(1));
    game->Step(2);
    game->Play("0 click BtDrive\n+0.2 click BtFreeMode\n", 0);
    ASSERT_TRUE(game->WaitForScene(GAME_SCENE));
    Manager_ScenarioLoader* loader = Manager_ScenarioLoader::instance();
    bool done = false;
    loader->OnGameSceneLoaded.Add([&done] { done = true; }, this);
    ASSERT_TRUE(game->StepUntil([&] { return done; }, 3000)) << "the game set-up never ended";
    loader->OnGameSceneLoaded.RemoveOwner(this);
    game->Step(3);
    menu = Manager_GameMenu::instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->guiGameMenu.Get(), nullptr) << "the game scene has no pause screen";
  }

  // The whole pause state must agree: flag, time scale, listener and panel.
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
  Manager_GameMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, HudButtonBackKeyAndResumeButtonFollowTheBackKeySequence) {
  ExpectPaused(false);
  game->Play("0 click BtPause\n");
  ExpectPaused(true);
  game->Play("0 key Escape\n");  // the pause pushed a resume
  ExpectPaused(false);
  game->Play("0 key Escape\n");  // the resume pushed a pause
  ExpectPaused(true);
  game->Play("0 click BtResume\n");  // pushes nothing: the resume is still on the stack
  ExpectPaused(false);
  game->Play("0 key Escape\n");  // that resume runs on a running game
  ExpectPaused(false);
  game->Play("0 key Escape\n");
  ExpectPaused(true);
}

TEST_F(PauseMenuTest, SettingsChangedWhilePausedAreStoredAndApplied) {
  using TypeControl = Manager_PlayerSettings::TypeControl;
  using Language = Manager_PlayerSettings::Language;
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  ASSERT_NE(settings, nullptr);
  Units unitsBefore = settings->GetUnits();
  ASSERT_EQ(settings->GetLanguage(), Language::English);

  game->Play("0 click BtPause\n");
  ExpectPaused(true);

  game->Play("0 click BtSteer\n");
  EXPECT_EQ(settings->GetTypeControl(), TypeControl::STEER);
  game->Play("0 click BtTilt\n");
  EXPECT_EQ(settings->GetTypeControl(), TypeControl::ACCEL);

  game->Play("0 click TgUnits\n");
  EXPECT_NE(settings->GetUnits(), unitsBefore);
  game->Play("0 click TgUnits\n");
  EXPECT_EQ(settings->GetUnits(), unitsBefore);

  auto* slider = game->Find("SlVolume")->GetComponent<engine::UISlider>();
  ASSERT_NE(slider, nullptr);
  slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(settings->GetSoundVolume(), 0.3f);
  ASSERT_NE(menu->audioSource.Get(), nullptr);
  EXPECT_FLOAT_EQ(menu->audioSource->volume(), 0.3f);

  for (Language expected : {Language::Spanish, Language::Portuguese, Language::English}) {
    game->Play("0 click MtLanguage\n");
    EXPECT_EQ(settings->GetLanguage(), expected);
  }
  game->Play("0 click MtLanguage\n");
  EXPECT_EQ(settings->GetLanguage(), Language::Spanish);

  game->Play("0 click BtResume\n");
  ExpectPaused(false);
  EXPECT_EQ(settings->GetTypeControl(), TypeControl::ACCEL);
}

TEST_F(PauseMenuTest, MusicPlaysAndExitReachesTheMenuWithTimeRunningAndTheListenerPaused) {
  ASSERT_NE(menu->audioSource.Get(), nullptr);
  EXPECT_TRUE(menu->audioSource->isPlaying());
  game->Play("0 click BtPause\n+0.2 click BtExit\n", 0);
  EXPECT_TRUE(game->WaitForScene(MENU_SCENE));
  EXPECT_FALSE(menu->gameIsPaused);
  EXPECT_FLOAT_EQ(game->engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(menu->audioSource->isPlaying());
  EXPECT_TRUE(engine::AudioListener::pause(game->engine()));
}

}  // namespace
}  // namespace tarmac::e2e
