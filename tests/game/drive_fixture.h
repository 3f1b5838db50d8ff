/*
 * Builds a small driving scene inside a TestEngine, so a test can begin with a car, a camera and a
 * HUD after a few calls. The constructor prepares what the scene depends on: a data folder of its
 * own, the registered component types and the stored car template. World then creates the objects
 * and fills the shared pointers, and it has to run before SpawnCar, which goes through the loader.
 * Step and Seconds move time on in fixed frames, so results depend on frame counts and not on the
 * clock.
 */
#pragma once
// A small driving world for the car, input, status and HUD tests: flat ground, the
// managers the car and the HUD talk to, a main camera with the driving camera's
// components, a car template in memory and (on request) the game's real HUD template.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/manager_ads.h"
#include "game_base/data_player_settings.h"
#include "menus/manager_game_menu.h"
#include "game_base/manager_player_settings.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle_audio.h"
#include "platform/vehicle/vehicle_components.h"
#include "platform/vehicle/vehicle_damage.h"
#include "platform/vehicle/vehicle_physics.h"
#include "support/test_engine.h"
#include "vehicle/car_status.h"
#include "vehicle/config_car_loader.h"
#include "game_base/converter.h"
#include "vehicle/curve_fov.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "vehicle/register_drive_components.h"
#include "vehicle/vehicle_varnel_camera_controller.h"
#include "vehicle/vehicle_varnel_input.h"

namespace tarmac::drive_test {

using engine::GameObject;
using engine::Vec3;

// One physics step per frame, so a frame is a ramp step.
constexpr double STEP = 0.02;
// The constructor stores the parsed car under this key and World gives the same key to the
// loader's config, so the two must stay equal.
constexpr const char* CAR_TEMPLATE = "templates/test_car.json";
// The fixture puts nothing under this path; the engine has to find the template itself.
constexpr const char* HUD_TEMPLATE = "templates/ui/drive_hud.json";

// "@wheel" and "@light" point at the children with those ids. The order under CameraPositions
// matters too: the camera test pairs cameraTransforms with camera kinds by index, ThirdPerson
// first and DriverSeat last.
inline const char* TestCarJson() {
  return R"({"objects": [{"name": "TestCar", "components": [
    {"type": "BoxCollider", "size": [1.7, 0.8, 4.1], "center": [0, 0.8, -0.15]},
    {"type": "Rigidbody"}, {"type": "VehiclePhysics"}, {"type": "VehicleDamage"}, {"type": "VehicleAudio"},
    {"type": "CarStatus", "defaultCarColor": [0.8, 0.1, 0.1], "SteeringWheels": ["@wheel"]},
    {"type": "VehicleVarnelInput", "brakeLights": ["@light"]},
    {"type": "CarAudioPlayer"}], "children": [
    {"name": "CoM", "transform": {"position": [0, 0.5, 0]}},
    {"name": "CameraPositions", "children": [
      {"name": "ThirdPerson", "transform": {"position": [0, 1.5, -5]}},
      {"name": "LeftFrontWheel", "transform": {"position": [-1, 0.4, 1]}},
      {"name": "Bonnet", "transform": {"position": [0, 1.1, 1.2]}},
      {"name": "DriverSeat", "transform": {"position": [-0.35, 1.15, -0.2]}}]},
    {"id": "wheel", "name": "InteriorSteeringWheel", "transform": {"position": [-0.35, 0.9, 0.4], "rotation": [20, 0, 0]}},
    {"id": "light", "name": "BrakeLight", "transform": {"position": [0.6, 0.7, -2.1]}}]}]})";
}

class DriveFixture : public ::testing::Test {
 protected:
  DriveFixture() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side and the counter separates
    // fixtures within one, so stored settings cannot leak between tests: process 4242 gets
    // tarmac-drive-4242-0, then tarmac-drive-4242-1.
    dir = std::filesystem::temp_directory_path() /
          ("tarmac-drive-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    t->app().SetPersistentDataPath(dir.string());
    auto& r = t->registry();
    // The templates name components by type string, so the types are registered before anything is
    // instantiated.
    engine::RegisterUiComponents(r);
    engine::RegisterPhysicsComponents(r);
    engine::RegisterVehicleComponents(r);
    engine::RegisterAudioComponents(r);
    RegisterDriveComponents(r);
    physics = t->AddSystem(std::make_unique<engine::PhysicsWorld>(t.engine()));
    t->templates().Put(CAR_TEMPLATE, nlohmann::json::parse(TestCarJson()));
  }
  ~DriveFixture() override {
    // The engine stops while its data folder still exists; removing the folder first could let a
    // late write fail or recreate it.
    t->Shutdown();
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The managers, the ground and the camera; `hud` adds the game's HUD template.
  void World(bool hud = true) {
    GameObject* m = t.Create("Managers");
    m->AddComponent<Data_PlayerSettings>();
    settings = m->AddComponent<Manager_PlayerSettings>();
    config = m->AddComponent<Config_CarLoader>();
    config->playerCarTemplate.path = CAR_TEMPLATE;
    loader = m->AddComponent<Manager_CarLoader>();
    drive = m->AddComponent<Manager_Drive>();
    ads = m->AddComponent<Manager_Ads>();
    m->AddComponent<Manager_GameMenu>();

    GameObject* g = t.Create("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    // One metre thick and centred at y = -0.5, so the top face lies at y = 0.
    g->AddComponent<engine::BoxCollider>()->SetSize({600, 1, 600});

    GameObject* cam = t.Create("MainCamera");
    cam->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cam->transform().SetPosition({0, 5, -10});
    camera = cam->AddComponent<engine::Camera>();
    cameraController = cam->AddComponent<VehicleVarnelCameraController>();
    curveFov = cam->AddComponent<CurveFOV>();

    if (hud) {
      engine::UISystem::Of(t.engine());
      GameObject* root = t->Instantiate(engine::TemplateRef{HUD_TEMPLATE});
      // Stays null if the template cannot be instantiated or the test asked for no HUD, so check
      // it before use.
      gui = root ? root->GetComponent<GUI_Drive>() : nullptr;
    }
    Step();
  }

  // The loader's car, one frame on (named, announced, bound to the HUD).
  GameObject* SpawnCar(Vec3 position = {0, 0.05f, 0}, Vec3 euler = {0, 0, 0}) {
    // Needs World first, since loader is null until then. A refused load gives null and runs no
    // frame.
    if (!loader->InstantiatePlayerCar(position, euler)) return nullptr;
    GameObject* car = loader->playerCar();
    Step();
    return car;
  }

  void Step(int frames = 1) { t.Step(frames, STEP); }
  // Adding 0.5 rounds to the nearest frame, as a quotient just under a whole number would
  // otherwise lose one: 0.5 s is 25 frames. Meant for positive times.
  void Seconds(double s) { Step(static_cast<int>(s / STEP + 0.5)); }

  // Passes null through, so a failed spawn shows up as a null component and not as a crash here.
  template <typename T>
  static T* On(GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
  }

  // Owns the objects behind the pointers below, which are dead once Shutdown has run.
  engine::testing::TestEngine t;
  std::filesystem::path dir;
  engine::PhysicsWorld* physics = nullptr;
  Manager_PlayerSettings* settings = nullptr;
  Config_CarLoader* config = nullptr;
  Manager_CarLoader* loader = nullptr;
  Manager_Drive* drive = nullptr;
  Manager_Ads* ads = nullptr;
  engine::Camera* camera = nullptr;
  VehicleVarnelCameraController* cameraController = nullptr;
  CurveFOV* curveFov = nullptr;
  // Not updated when a test destroys the HUD; that test has to assign the new one.
  GUI_Drive* gui = nullptr;
};

}  // namespace tarmac::drive_test
