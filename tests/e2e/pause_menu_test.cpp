// The pause screen in the running game, headless: pausing from the HUD and with the back
// key, the back-key sequence, settings changed while paused, the exit to the menu, and
// everything that game time drives standing still while paused.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "ads/manager_ads.h"
#include "app/manager_scenario_loader.h"
#include "menus/gui_game_menu.h"
#include "menus/manager_game_menu.h"
#include "game_base/manager_player_settings.h"
#include "menus/widgets/selectable_button.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_sprite.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

constexpr int MENU_SCENE = 1;

class PauseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<ScriptedGame>(dir.path(),
                                          ScriptedGame::Options{.consentGiven = true, .physics = withPhysics});
    ASSERT_TRUE(game->WaitForScene(1));
    ASSERT_TRUE(game->DriveUntilSetUp(modeButton)) << "the game set-up never ended";
    menu = Manager_GameMenu::instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->guiGameMenu.Get(), nullptr) << "the game scene has no pause screen";
  }

  // The whole pause state must agree: flag, time scale, listener and panel.
  void ExpectPaused(bool paused) {
    EXPECT_EQ(menu->gameIsPaused, paused);
    EXPECT_FLOAT_EQ(game->engine().time().timeScale(), paused ? 0.0f : 1.0f);
    EXPECT_EQ(engine::AudioListener::pause(game->engine()), paused);
    Manager_Ads* ads = Manager_Ads::instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->gameIsPaused, paused);
    EXPECT_FALSE(ads->gameOnMenu);
    engine::GameObject* panel = menu->guiGameMenu->pnPause.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->activeSelf(), paused);
  }

  std::string modeButton = "BtFreeMode";
  bool withPhysics = false;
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

  // The chosen control type: its button fades to orange behind the white caption, the
  // others to the dimmed grey.
  auto colorOf = [&](const char* name) { return game->Find(name)->GetComponent<engine::UISprite>()->color; };
  game->Play("0 click BtTilt\n");
  EXPECT_EQ(settings->GetTypeControl(), TypeControl::ACCEL);
  game->Play("0 click BtSteer\n", 30);
  EXPECT_EQ(settings->GetTypeControl(), TypeControl::STEER);
  const engine::Color chosen = game->Find("BtSteer")->GetComponent<SelectableButton>()->defaultColor;
  const engine::Color caption = game->Find("LbSteer")->GetComponent<engine::UILabel>()->color;
  EXPECT_EQ(colorOf("BtSteer"), chosen);
  EXPECT_GT(std::abs(chosen.z - caption.z), 0.4f) << "the caption must stand out from the chosen button";
  EXPECT_EQ(colorOf("BtArrows"), colorOf("BtTilt"));
  EXPECT_NE(colorOf("BtArrows"), chosen);

  const Units unitsChanged = unitsBefore == Units::KMH ? Units::MPH : Units::KMH;
  game->Play("0 click TgUnits\n");
  EXPECT_EQ(settings->GetUnits(), unitsChanged);
  game->Play("0 click TgUnits\n");
  EXPECT_EQ(settings->GetUnits(), unitsBefore);
  game->Play("0 click TgUnits\n");
  EXPECT_EQ(settings->GetUnits(), unitsChanged);

  // The volume governs the music only: every other source keeps its own.
  std::map<const engine::AudioSource*, float> others;
  for (engine::AudioSource* a : game->engine().FindObjectsOfType<engine::AudioSource>())
    if (a != menu->audioSource.Get()) others[a] = a->volume();
  ASSERT_FALSE(others.empty()) << "the car's sounds";
  auto* slider = game->Find("SlVolume")->GetComponent<engine::UISlider>();
  ASSERT_NE(slider, nullptr);
  slider->SetValue(0.3f);
  for (const auto& [source, volume] : others) EXPECT_EQ(source->volume(), volume);
  EXPECT_FLOAT_EQ(settings->GetSoundVolume(), 0.3f);
  ASSERT_NE(menu->audioSource.Get(), nullptr);
  EXPECT_FLOAT_EQ(menu->audioSource->volume(), 0.3f);

  auto text = [&](const char* label) { return game->Find(label)->GetComponent<engine::UILabel>()->text; };
  const struct {
    Language language;
    const char* resume;
  } cycle[] = {{Language::Spanish, "Continuar"}, {Language::Portuguese, "Continuar"}, {Language::English, "Resume"},
               {Language::Spanish, "Continuar"}};
  for (const auto& step : cycle) {
    game->Play("0 click MtLanguage\n");
    EXPECT_EQ(settings->GetLanguage(), step.language);
    EXPECT_EQ(text("LbResume"), step.resume);
  }
  EXPECT_EQ(text("LbPause"), "En pausa");

  game->Play("0 click BtResume\n");
  ExpectPaused(false);
  // The HUD takes the new control type and units on the resume.
  EXPECT_TRUE(game->Find("Steer")->GetComponent<engine::UIWidget>()->visible);
  EXPECT_FALSE(game->Find("Arrows")->GetComponent<engine::UIWidget>()->visible);
  EXPECT_EQ(text("LbSpeedUnit"), unitsChanged == Units::MPH ? "MPH" : "KMH");
  EXPECT_FLOAT_EQ(menu->audioSource->volume(), 0.3f);
}

TEST_F(PauseMenuTest, MusicPlaysAndExitReachesTheMenuWithTimeRunningAndTheListenerPaused) {
  ASSERT_NE(menu->audioSource.Get(), nullptr);
  EXPECT_TRUE(menu->audioSource->isPlaying());
  game->Play("0 click BtPause\n+0.2 click BtExit\n", 0);
  EXPECT_TRUE(game->WaitForScene(MENU_SCENE));
  EXPECT_TRUE(Manager_Ads::instance()->gameOnMenu);
  EXPECT_FALSE(menu->gameIsPaused);
  EXPECT_FLOAT_EQ(game->engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(menu->audioSource->isPlaying());
  EXPECT_TRUE(engine::AudioListener::pause(game->engine()));
}

// The game scene's references reach the manager; without traffic the traffic manager's
// object is gone (the traffic test below keeps it).
TEST_F(PauseMenuTest, GameSceneReferencesReachTheManager) {
  GameMenuReferences* refs = menu->gameMenuReferences.Get();
  ASSERT_NE(refs, nullptr);
  EXPECT_EQ(refs->trafficSpawner.path, "templates/traffic_spawner.json");
  EXPECT_NE(refs->reverbFilter.Get(), nullptr);
  EXPECT_EQ(refs->itsManager.Get(), nullptr);
  EXPECT_EQ(game->engine().FindObjectOfType<engine::TrafficManager>(), nullptr);
}

// Whatever changed the time scale while the app was away, one frame after its return the
// time scale follows the pause state again.
TEST_F(PauseMenuTest, TimeScaleFollowsThePauseStateOneFrameAfterTheAppComesBack) {
  engine::Application& app = game->engine().app();
  const struct {
    bool paused;
    const char* how;
  } cases[] = {{true, "focus"}, {false, "focus"}, {true, "system pause"}, {false, "system pause"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.paused ? " while paused" : " while driving"));
    if (c.paused != menu->gameIsPaused) game->Play(c.paused ? "0 click BtPause\n" : "0 click BtResume\n");
    ASSERT_EQ(menu->gameIsPaused, c.paused);
    if (std::string(c.how) == "focus") app.SetFocus(false);
    else app.SetPaused(true);
    game->engine().time().SetTimeScale(0.5f);  // an interruption left it anywhere
    if (std::string(c.how) == "focus") app.SetFocus(true);
    else app.SetPaused(false);
    game->Step(2);
    EXPECT_FLOAT_EQ(game->engine().time().timeScale(), c.paused ? 0.0f : 1.0f);
  }
  // Losing the focus alone changes nothing.
  game->engine().time().SetTimeScale(0.5f);
  app.SetFocus(false);
  game->Step(2);
  EXPECT_FLOAT_EQ(game->engine().time().timeScale(), 0.5f);
  app.SetFocus(true);
}

// Counts waits in game time and in real time, and one delayed call by name.
class Clocks : public engine::Component {
 public:
  int gameTicks = 0;
  int realTicks = 0;
  bool invoked = false;

  void Start() override {
    StartRoutine(Tick(false), "GameTicks");
    StartRoutine(Tick(true), "RealTicks");
    Invoke("Delayed", 0.5f, [this] { invoked = true; });
  }

 private:
  engine::Routine Tick(bool real) {
    for (;;) {
      if (real) {
        co_await engine::WaitForSecondsRealtime{0.1f};
        ++realTicks;
      } else {
        co_await engine::WaitForSeconds{0.1f};
        ++gameTicks;
      }
    }
  }
};

// Where everything that moves with game time stands, and how far every sound has played.
struct Snapshot {
  engine::Vec3 car, carVelocity, camera;
  engine::Quat cameraRotation;
  std::map<const engine::TrafficCar*, engine::Vec3> traffic;
  std::map<const engine::AudioSource*, float> sounds;
};

class PauseFreezeTest : public PauseMenuTest {
 protected:
  PauseFreezeTest() {
    modeButton = "BtTrafficMode";
    withPhysics = true;
  }

  Snapshot Take() {
    Snapshot s;
    engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
    EXPECT_NE(car, nullptr);
    if (car) {
      s.car = car->transform().position();
      if (auto* body = car->GetComponent<engine::Rigidbody>()) s.carVelocity = body->velocity();
    }
    if (engine::Camera* cam = engine::Camera::Main(game->engine())) {
      s.camera = cam->transform().position();
      s.cameraRotation = cam->transform().rotation();
    }
    for (engine::TrafficCar* t : game->engine().FindObjectsOfType<engine::TrafficCar>())
      s.traffic[t] = t->transform().position();
    for (engine::AudioSource* a : game->engine().FindObjectsOfType<engine::AudioSource>())
      if (a->isPlaying()) s.sounds[a] = a->time();
    return s;
  }
};

TEST_F(PauseFreezeTest, EverythingDrivenByGameTimeStandsStillWhilePausedAndGoesOnAfter) {
  auto* traffic = game->engine().FindObjectOfType<engine::TrafficManager>();
  ASSERT_NE(traffic, nullptr);
  ASSERT_NE(menu->gameMenuReferences.Get(), nullptr);
  EXPECT_EQ(menu->gameMenuReferences->itsManager.Get(), traffic->gameObject());
  // Drive off with the gas held, so the car, its camera and the traffic are all moving.
  ASSERT_TRUE(game->StepUntil([] { return Manager_CarLoader::instance()->playerCar() != nullptr; }));
  // The gas held as the HUD's pedal holds it (a scripted press would share its finger
  // with the clicks below).
  GUI_Drive* hud = Manager_Drive::instance()->guiDrive.Get();
  ASSERT_NE(hud, nullptr);
  hud->Gas(true);
  game->Step(90);
  ASSERT_TRUE(game->StepUntil([&] { return !game->engine().FindObjectsOfType<engine::TrafficCar>().empty(); }, 600))
      << "no traffic around the car";
  engine::GameObject* holder = game->engine().CreateGameObject("Clocks");
  Clocks* clocks = holder->AddComponent<Clocks>();
  game->Step(20);
  ASSERT_GT(clocks->gameTicks, 0);

  game->Play("0 click BtPause\n", 1);
  ExpectPaused(true);
  const Snapshot before = Take();
  const int gameTicks = clocks->gameTicks, realTicks = clocks->realTicks;
  EXPECT_GT(glm::length(before.carVelocity), 1.0f) << "the car should be rolling when the game pauses";
  EXPECT_FALSE(before.sounds.empty()) << "the music and the engine play";

  game->Step(120);  // two seconds of real time, gas still held
  const Snapshot paused = Take();
  EXPECT_EQ(paused.car, before.car);
  EXPECT_EQ(paused.carVelocity, before.carVelocity);
  EXPECT_EQ(paused.camera, before.camera);
  EXPECT_EQ(paused.cameraRotation, before.cameraRotation);
  EXPECT_EQ(paused.traffic, before.traffic) << "traffic cars moved, appeared or went while paused";
  EXPECT_EQ(paused.sounds, before.sounds) << "a sound played on while paused";
  EXPECT_EQ(clocks->gameTicks, gameTicks);
  EXPECT_FALSE(clocks->invoked);
  EXPECT_GE(clocks->realTicks, realTicks + 15) << "real-time waits keep running while paused";

  game->Play("0 click BtResume\n", 60);
  ExpectPaused(false);
  const Snapshot after = Take();
  EXPECT_GT(glm::distance(after.car, before.car), 0.5f);
  EXPECT_NE(after.camera, before.camera);
  int moved = 0;
  for (const auto& [t, pos] : before.traffic)
    if (auto it = after.traffic.find(t); it != after.traffic.end() && glm::distance(it->second, pos) > 0.1f) ++moved;
  EXPECT_GT(moved, 0) << "the traffic goes on after the resume";
  for (const auto& [source, t] : before.sounds)
    if (auto it = after.sounds.find(source); it != after.sounds.end()) {
      EXPECT_NE(it->second, t);
    }
  EXPECT_GT(clocks->gameTicks, gameTicks);
  EXPECT_TRUE(clocks->invoked);
  hud->Gas(false);
}

}  // namespace
}  // namespace tarmac::e2e
