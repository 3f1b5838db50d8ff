// Pictures of the workshop in the running game, rendered offscreen: the doors opening
// in front of the car, the workshop screen in the three languages, and the car back
// outside in its new colour. The car is put on the building's drive (a player would
// drive there from the city), the rest is the game's own flow.
//
//   SDL_VIDEODRIVER=offscreen build/bench/workshop/workshop_shot OUT_DIR [WIDTHxHEIGHT]
//
// Writes OUT_DIR/workshop_doors_opening.png, workshop_en.png, workshop_es.png,
// workshop_pt.png and workshop_car_repainted.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_install.h"
#include "app/manager_scenario_loader.h"
#include "game_base/manager_player_settings.h"
#include "menus/gui_workshop.h"
#include "menus/manager_workshop.h"
#include "menus/workshop2_game_behaviour.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/launch_options.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_system.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "world_support/world_harness.h"

namespace {

using namespace tarmac;
using Language = Manager_PlayerSettings::Language;

bool CarReady() {
  Manager_Drive* d = Manager_Drive::instance();
  GUI_Drive* hud = d ? d->guiDrive.Get() : nullptr;
  return hud && hud->isCarReady;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: workshop_shot OUT_DIR [WIDTHxHEIGHT]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  WorldHarness::Options opt;
  opt.window = true;
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &opt.width, &opt.height);
  WorldHarness h(opt);
  if (!h.ok()) {
    std::fprintf(stderr, "workshop_shot: no GL context\n");
    return 1;
  }
  engine::Engine& e = h.engine();
  // The game brings its own cameras.
  e.DestroyImmediate(h.camera());
  auto* input = e.AddSystem(std::make_unique<engine::Input>(&e.time()));
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "tarmac-workshop-shot";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  e.app().SetPersistentDataPath(data.string());
  engine::LaunchOptions launch;
  launch.offscreen = true;
  launch.width = opt.width;
  launch.height = opt.height;
  // No network fills a request: the paint goes ahead without a rewarded video (a video's
  // overlay would wait for a finger on its close button).
  launch.adNetworkSettings = {{"fill", "0"}};
  if (!InstallGame(e, launch)) return 1;
  engine::UISystem::Install(e);
  engine::Preferences::Of(e).plain().SetInt("gdpr", 1);
  e.scenes().LoadScene(0);

  auto until = [&](auto done, int max) {
    for (int i = 0; i < max && !done(); ++i) h.Step();
    return done();
  };
  auto active = [&] { return e.scenes().GetActiveScene().buildIndex(); };
  auto fail = [](const char* why) {
    std::fprintf(stderr, "workshop_shot: %s\n", why);
    return 1;
  };
  if (!until([&] { return active() == 1 && !e.scenes().IsLoading(); }, 3000)) return fail("no menu");
  Manager_ScenarioLoader::instance()->LoadGame(GameMode::Free);
  if (!until(CarReady, 6000)) return fail("no car");
  h.Step(60);

  engine::GameObject* car = Manager_CarLoader::instance()->playerCar();
  car->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vec3(0.0f));
  car->transform().SetPositionAndRotation({740.0f, 0.4f, 24.0f}, engine::Quat(1, 0, 0, 0));
  h.Step(60);
  auto* building = e.FindObjectOfType<Workshop2GameBehaviour>();
  if (!building || building->doorAnimation.empty()) return fail("no workshop building");
  engine::TweenRotation* door = building->doorAnimation[0].Get();
  input->InjectKey(engine::KeyCode::W, true);
  if (!until([&] { return door->tweenFactor() > 0.55f; }, 600)) return fail("the doors never opened");
  input->InjectKey(engine::KeyCode::W, false);
  h.Screenshot((out / "workshop_doors_opening.png").string());
  input->InjectKey(engine::KeyCode::W, true);
  if (!until([&] { return active() == 3; }, 1200)) return fail("the car never got inside");
  input->InjectKey(engine::KeyCode::W, false);
  h.Step(30);

  GUI_Workshop* gui = Manager_Workshop::instance()->gui_Workshop();
  if (!gui || !gui->colorPicker) return fail("no workshop screen");
  gui->colorPicker->Select(engine::Color(0.1f, 0.45f, 0.95f, 1.0f));
  h.Step(2);
  Manager_PlayerSettings* settings = Manager_PlayerSettings::instance();
  const std::pair<Language, const char*> languages[] = {
      {Language::English, "workshop_en.png"}, {Language::Spanish, "workshop_es.png"},
      {Language::Portuguese, "workshop_pt.png"}};
  for (const auto& [language, file] : languages) {
    settings->SetLanguage(language);
    h.Step(2);
    h.Screenshot((out / file).string());
  }
  settings->SetLanguage(Language::English);

  gui->PaintCarAfterVideoReward();
  if (!until(CarReady, 6000)) return fail("the car never came back");
  h.Step(90);
  input->InjectKey(engine::KeyCode::W, true);
  h.Step(80);
  input->InjectKey(engine::KeyCode::W, false);
  h.Step(40);
  h.Screenshot((out / "workshop_car_repainted.png").string());
  std::filesystem::remove_all(data);
  std::printf("workshop_shot: pictures in %s\n", out.string().c_str());
  return 0;
}
