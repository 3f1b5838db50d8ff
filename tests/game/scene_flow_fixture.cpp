/*
 * Supplies a headless engine whose scenes are made by builder functions, so tests can drive scene
 * loading and watch the outcome. The constructor registers a builder under a path for every scene,
 * then sets a build list whose order gives the build indices named in the header. Start loads the
 * first scene, steps one frame and then subscribes to the scenario loader, whose announcements
 * collect in `events`. After that a test steps frames until a condition holds and reads back which
 * scenes are loaded.
 */
#include "scene_flow_fixture.h"

#include <nlohmann/json.hpp>

#include "ads/manager_ads.h"
#include "game_base/dont_destroy_on_load.h"
#include "platform/traffic/traffic_manager.h"
#include "platform/traffic/traffic_spawner.h"
#include "app/zone_lods_loader.h"
#include "game_base/data_player_settings.h"
#include "menus/game_menu_references.h"
#include "menus/manager_game_menu.h"
#include "game_base/manager_player_settings.h"
#include "menus/manager_workshop.h"
#include "vehicle/config_car_loader.h"
#include "vehicle/manager_car_loader.h"

namespace tarmac::testing {

namespace {

engine::EngineOptions Options() {
  engine::EngineOptions o = engine::testing::TestEngine::DefaultOptions();
  o.loadProjectSettings = false;  // the scene list below stands in for build.json
  return o;
}

// Adds the components in the order of the template arguments, since the comma fold runs left to
// right, with DontDestroyOnLoad last. The returned object lets the caller fill in a component's
// fields afterwards.
template <typename... C>
engine::GameObject* Manager(engine::Engine& e, engine::Scene s, const std::string& name) {
  engine::GameObject* go = e.world().Create(name, s.handle());
  (go->AddComponent<C>(), ...);
  go->AddComponent<DontDestroyOnLoad>();
  return go;
}

void BuildStart(engine::Engine& e, engine::Scene s) {
  Manager<Manager_PlayerSettings, Data_PlayerSettings>(e, s, "Manager_PlayerSettings");
  Manager<Manager_ScenarioLoader, Config_ScenarioLoader>(e, s, "Manager_ScenarioLoader");
  engine::GameObject* cars = Manager<Manager_CarLoader, Config_CarLoader>(e, s, "Manager_CarLoader");
  auto* carConfig = cars->GetComponent<Config_CarLoader>();
  // This path has to equal the key under which the constructor puts the car template.
  carConfig->playerCarTemplate.path = "code-templates/car";
  carConfig->carPostitionInitialSpawnPoint = START_POINT;
  Manager<Manager_GameMenu>(e, s, "Manager_GameMenu");
  Manager<Manager_Workshop>(e, s, "Manager_Workshop");
  Manager<Manager_Ads>(e, s, "Manager_Ads");
}

void BuildGame(engine::Engine& e, engine::Scene s) {
  engine::GameObject* traffic = e.world().Create("TrafficSystem", s.handle());
  traffic->AddComponent<engine::TrafficManager>();
  auto* refs = e.world().Create("GameMenuReferences", s.handle())->AddComponent<GameMenuReferences>();
  // The two references differ in kind: the traffic object is held by pointer and exists already,
  // while the spawner is named by a path that matches the second template put in the constructor.
  refs->itsManager = traffic;
  refs->trafficSpawner.path = "code-templates/traffic_spawner";
}

void BuildWorld(engine::Engine& e, engine::Scene s) {
  e.world().Create("PersistentWorld", s.handle())->AddComponent<ZoneLODsLoader>();
}

void BuildNamed(engine::Engine& e, engine::Scene s, const char* name) { e.world().Create(name, s.handle()); }

}  // namespace

// The header declares `data` before `t`, so the folder exists before the engine is made and is
// removed after the engine has gone. Keep that order.
SceneFlowFixture::SceneFlowFixture() : t(Options()) {
  t->app().SetPersistentDataPath(data.path());
  RegisterGameComponents(t->registry());
  t->templates().Put("code-templates/car", nlohmann::json::parse(R"({"objects": [{"name": "Car"}]})"));
  t->templates().Put("code-templates/traffic_spawner", nlohmann::json::parse(R"({"objects": [
      {"name": "TrafficSpawner", "components": [{"type": "TrafficSpawner"}]}]})"));
  auto& sm = t->scenes();
  sm.RegisterBuilder("code/start", BuildStart);
  sm.RegisterBuilder("code/menu", [](engine::Engine& e, engine::Scene s) { BuildNamed(e, s, "Menu"); });
  sm.RegisterBuilder("code/game", BuildGame);
  sm.RegisterBuilder("code/workshop", [](engine::Engine& e, engine::Scene s) { BuildNamed(e, s, "Workshop"); });
  sm.RegisterBuilder("code/world", BuildWorld);
  sm.RegisterBuilder("code/City_A", [](engine::Engine& e, engine::Scene s) { BuildNamed(e, s, "CityA"); });
  sm.RegisterBuilder("code/City_B", [](engine::Engine& e, engine::Scene s) {
    // The checkpoint course's start point has to be there before the car is made, which
    // is before the course scene itself loads.
    engine::GameObject* point = e.world().Create("CheckpointStart", s.handle());
    point->SetTag("CheckpointSpawnPoint");
    point->transform().SetPosition(CHECKPOINT_START);
  });
  sm.RegisterBuilder("code/Forest", [](engine::Engine& e, engine::Scene s) { BuildNamed(e, s, "ForestZone"); });
  sm.RegisterBuilder("code/course", [](engine::Engine& e, engine::Scene s) { BuildNamed(e, s, "Course"); });
  // The position in this list is the build index: "code/start" is 0 and "code/course" is 8, the
  // value of COURSE. Inserting a scene shifts all that follow it, so the header's constants must
  // change with the list.
  sm.SetBuildList({"code/start", "code/menu", "code/game", "code/workshop", "code/world", "code/City_A",
                   "code/City_B", "code/Forest", "code/course"});
}

void SceneFlowFixture::Start() {
  t->scenes().LoadScene(START);
  t.Step();
  Manager_ScenarioLoader& l = loader();
  // Added after the first frame, so whatever the loader announces during that frame is not
  // recorded. An argument of 5 is stored as "start 5".
  l.OnAsyncLoadSceneStart.Add([this](int i) { events.push_back("start " + std::to_string(i)); }, this);
  l.OnGameSceneLoaded.Add([this] { events.push_back("end"); }, this);
}

Manager_ScenarioLoader& SceneFlowFixture::loader() {
  Manager_ScenarioLoader* l = Manager_ScenarioLoader::instance();
  if (!l) ADD_FAILURE() << "no scenario loader";
  return *l;
}

bool SceneFlowFixture::Loaded(int buildIndex) { return t->scenes().GetSceneByBuildIndex(buildIndex).isLoaded(); }

std::vector<int> SceneFlowFixture::LoadedScenes() {
  std::vector<int> out;
  // `i` is a position among the engine's scenes, not a build index, and entries that are still
  // loading are skipped. With the start scene and then City_A loaded, the result is {0, 5}.
  for (int i = 0; i < t->scenes().sceneCount(); ++i)
    if (t->scenes().GetSceneAt(i).isLoaded()) out.push_back(t->scenes().GetSceneAt(i).buildIndex());
  return out;
}

}  // namespace tarmac::testing
