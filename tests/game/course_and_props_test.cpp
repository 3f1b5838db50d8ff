// The checkpoint course, the crashable props and the world's small behaviours on small
// scenes built in code: the course's order and its wrap with the error line, the return
// from the workshop, hidden waypoints; the props' queue, plane box, removal, repeated
// entries and hits; the spinner; the tunnel's switch; the stored best lap; the errors of
// bad set-ups.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "app/manager_scenario_loader.h"
#include "menus/game_menu_references.h"
#include "menus/manager_game_menu.h"
#include "menus/tunnel_reverb.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_reverb_filter.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_data.h"
#include "platform/render/model_library.h"
#include "platform/render/model_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/storage/scrambled_preference_store.h"
#include "support/test_engine.h"
#include "vehicle/checkpoints.h"
#include "vehicle/crashable.h"
#include "vehicle/lap_timer.h"
#include "vehicle/limit_rotation.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/traffic_attach_test.h"
#include "vehicle/register_drive_components.h"
#include "vehicle/rotate.h"
#include "world/prop_models.h"

namespace tarmac {
namespace {

using engine::GameObject;
using engine::Vec3;

class CourseAndProps : public ::testing::Test {
 protected:
  CourseAndProps() {
    static std::atomic<int> counter{0};
    dir = std::filesystem::temp_directory_path() /
          ("tarmac-course-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    t->app().SetPersistentDataPath(dir.string());
    engine::RegisterPhysicsComponents(t->registry());
    engine::RegisterAudioComponents(t->registry());
    RegisterDriveComponents(t->registry());
    static const bool modelsAdded = [] {
      if (!engine::ModelLibrary::Instance().Has("prop/bin")) AddPropModels(engine::ModelLibrary::Instance());
      return true;
    }();
    (void)modelsAdded;
    Crashable::ClearQueue();
  }
  ~CourseAndProps() override {
    Crashable::ClearQueue();
    t->Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A course of `n` waypoints under one object, each with a trigger box.
  Checkpoints* Course(int n, int hidden = -1) {
    GameObject* root = t.Create("Course");
    root->SetActive(false);  // components wake together once the children are in
    for (int i = 0; i < n; ++i) {
      GameObject* w = t.Create("Waypoint_" + std::to_string(i));
      w->transform().SetParent(&root->transform());
      w->AddComponent<engine::BoxCollider>()->SetTrigger(true);
      w->AddComponent<Waypoint>();
      if (i == hidden) w->SetActive(false);
    }
    auto* course = root->AddComponent<Checkpoints>();
    root->SetActive(true);
    t.Step();
    return course;
  }
  std::vector<bool> Shown(Checkpoints& c) {
    std::vector<bool> shown;
    for (engine::Transform* child : c.transform().children()) shown.push_back(child->gameObject()->activeSelf());
    return shown;
  }
  // A prop like the street templates': a model, a trigger box and the component.
  Crashable* Prop(const char* model = "prop/bin", bool isPlane = false, bool respawnable = true) {
    GameObject* go = t.Create("Prop");
    go->SetActive(false);
    go->transform().SetPosition({3, 0, 4});
    if (model) go->AddComponent<engine::ModelRenderer>()->SetModel(model);
    go->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* p = go->AddComponent<Crashable>();
    p->crashSoundName = "synth:Crash";
    p->isPlane = isPlane;
    p->respawnable = respawnable;
    go->SetActive(true);
    t.Step();
    return p;
  }
  static void Hit(Crashable& p) {
    p.LoadCrashable();
    p.OnCollisionEnter(engine::Collision{});
  }

  std::filesystem::path dir;
  engine::testing::TestEngine t;
};

// Three waypoints: reaching each shows the next; reaching the third logs the course's
// error with index 3 and shows the first direct child again.
TEST_F(CourseAndProps, TheCourseRunsInOrderAndWrapsWithItsErrorLine) {
  Checkpoints* c = Course(3);
  ASSERT_EQ(c->count(), 3);
  EXPECT_EQ(Shown(*c), (std::vector<bool>{true, false, false}));
  c->checkpoints[0]->OnReached();
  EXPECT_EQ(Shown(*c), (std::vector<bool>{false, true, false}));
  c->checkpoints[1]->OnReached();
  c->checkpoints[2]->OnReached();
  EXPECT_EQ(t.log.CountContaining("Se ha intentado activar el checkpoint con indice 3 pero no existe"), 1);
  EXPECT_EQ(Shown(*c), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(c->currentCheckpointIndex, 0);
}

// A waypoint hidden when the course is created is not part of it.
TEST_F(CourseAndProps, AHiddenWaypointIsNotPartOfTheCourse) {
  Checkpoints* c = Course(4, 1);
  ASSERT_EQ(c->count(), 3);
  EXPECT_EQ(c->checkpoints[1]->gameObject()->name(), "Waypoint_2");
}

// Back from the workshop at waypoint 2: waypoint 2 shows and the arrow points at it; the
// scene flow keeps the index of every change.
TEST_F(CourseAndProps, ReturningFromTheWorkshopContinuesAtTheStoredWaypoint) {
  auto* loader = t.Create("Loader")->AddComponent<Manager_ScenarioLoader>();
  loader->isLoadingGameFromWorkshop = true;
  loader->lastCheckpointActive = 2;
  GameObject* cam = t.Create("Camera");
  cam->SetTag(engine::Camera::MAIN_CAMERA_TAG);
  cam->AddComponent<engine::Camera>();
  GameObject* arrowObject = t.Create("Arrow");
  auto* arrow = arrowObject->AddComponent<Arrow>();
  GameObject* root = t.Create("Course");
  root->SetActive(false);
  for (int i = 0; i < 4; ++i) {
    GameObject* w = t.Create("W" + std::to_string(i));
    w->transform().SetParent(&root->transform());
    w->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    w->AddComponent<Waypoint>();
  }
  auto* c = root->AddComponent<Checkpoints>();
  c->arrow = arrow;
  root->SetActive(true);
  t.Step();
  EXPECT_EQ(Shown(*c), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(arrow->to.Get(), c->checkpoints[2]->gameObject());
  EXPECT_EQ(arrow->transform().parent(), &cam->transform());
  c->ActivateNext();
  EXPECT_EQ(loader->lastCheckpointActive, 3);
  // The static show and hide reach the arrow of the course made last.
  Checkpoints::HideArrow();
  EXPECT_FALSE(arrowObject->activeSelf());
  Checkpoints::ShowArrow();
  EXPECT_TRUE(arrowObject->activeSelf());
}

// Bad set-ups log one error naming the object, and the game goes on.
TEST_F(CourseAndProps, BadSetUpsNameTheObjectInOneError) {
  GameObject* empty = t.Create("EmptyCourse");
  empty->AddComponent<Checkpoints>();
  t.Step();
  EXPECT_EQ(t.log.CountContaining(std::string(Checkpoints::ERROR_NO_WAYPOINTS) + "EmptyCourse"), 1);

  GameObject* bare = t.Create("BareGate");
  bare->AddComponent<Waypoint>();
  EXPECT_EQ(t.log.CountContaining(std::string(Waypoint::ERROR_NO_TRIGGER) + "BareGate"), 1);

  GameObject* prop = t.Create("Nothing");
  prop->AddComponent<engine::BoxCollider>()->SetTrigger(true);
  prop->AddComponent<Crashable>();
  EXPECT_EQ(t.log.CountContaining(std::string(Crashable::ERROR_NO_MODEL) + "Nothing"), 1);
  EXPECT_EQ(t.log.CountContaining(std::string(Crashable::ERROR_NO_SOUND) + "Nothing"), 1);

  GameObject* tunnel = t.Create("Tunnel");
  auto* reverb = tunnel->AddComponent<TunnelReverb>();
  engine::Collider& any = *bare->AddComponent<engine::BoxCollider>();
  reverb->OnTriggerEnter(any);
  reverb->OnTriggerExit(any);
  EXPECT_EQ(t.log.CountContaining(std::string(TunnelReverb::ERROR_NO_FILTER) + "Tunnel"), 1);
}

// The 31st crash puts back the prop that crashed first; a destroyed entry at the head of
// the queue is skipped without counting.
TEST_F(CourseAndProps, TheQueueSkipsDestroyedPropsAndPutsBackTheOldest) {
  std::vector<Crashable*> props;
  for (int i = 0; i < 32; ++i) props.push_back(Prop());
  for (int i = 0; i < 30; ++i) Hit(*props[i]);
  t->DestroyImmediate(props[0]->gameObject());  // its zone went
  Hit(*props[30]);
  EXPECT_FALSE(props[1]->crashed) << "the oldest live prop goes back";
  EXPECT_TRUE(props[2]->crashed);
  EXPECT_EQ(Crashable::activeCrashables.size(), 29u);
  Hit(*props[31]);
  EXPECT_TRUE(props[2]->crashed) << "30 in the queue: nothing to put back";
  EXPECT_EQ(Crashable::activeCrashables.size(), 30u);
}

// Entering twice readies once; a second hit while crashed does nothing; a plane prop's
// box is 0.05 larger than its model's box on every axis.
TEST_F(CourseAndProps, ReadyingAndHittingTwiceChangeNothingAndAPlaneGetsItsBox) {
  Crashable* p = Prop();
  engine::Collider& other = *t.Create("Other")->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(p->GetComponent<engine::Rigidbody>(), nullptr);
  p->OnTriggerEnter(other);
  p->OnTriggerEnter(other);
  EXPECT_EQ(p->gameObject()->GetComponents<engine::Collider>().size(), 2u) << "the trigger and one physics collider";
  ASSERT_NE(p->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(p->GetComponent<engine::Rigidbody>()->IsSleeping());
  EXPECT_FLOAT_EQ(p->GetComponent<engine::Rigidbody>()->mass(), 5.0f);
  p->OnCollisionEnter(engine::Collision{});
  p->OnCollisionEnter(engine::Collision{});
  EXPECT_EQ(Crashable::activeCrashables.size(), 1u);

  Crashable* plane = Prop("prop/fence", true);
  plane->LoadCrashable();
  auto* box = dynamic_cast<engine::BoxCollider*>(plane->rigidbodyCollider.Get());
  ASSERT_NE(box, nullptr);
  const engine::Bounds model = engine::ModelLibrary::Instance().Data("prop/fence")->bounds;
  const Vec3 grown = box->size() - model.Size();
  EXPECT_NEAR(grown.x, 0.05f, 1e-5f);
  EXPECT_NEAR(grown.y, 0.05f, 1e-5f);
  EXPECT_NEAR(grown.z, 0.05f, 1e-5f);
}

// A prop that is not respawnable is removed when put back, and its onReset callbacks run.
TEST_F(CourseAndProps, APropNotRespawnableIsRemovedAndStillRunsItsResetCallbacks) {
  Crashable* p = Prop("prop/bin", false, false);
  int resets = 0;
  p->onReset.Add([&] { ++resets; });
  engine::Ref<GameObject> go = p->gameObject();
  Hit(*p);
  p->CheckResetDistance(p->transform().position() + Vec3(0, 0, 40));
  t.Step();
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(go);
}

// A spinner placed at a yaw of 30 degrees shows 130 one second later.
TEST_F(CourseAndProps, ASpinnerTurnsAHundredDegreesASecond) {
  GameObject* go = t.Create("Marker");
  go->transform().SetEulerAngles({0, 30, 0});
  auto* r = go->AddComponent<Rotate>();
  t.Step(1, 0.0);
  t.Step(60);
  EXPECT_NEAR(r->angle.y, 130.0f, 0.5f);
  EXPECT_NEAR(go->transform().eulerAngles().y, 130.0f, 0.5f);
}

// LimitRotation points its object straight down with its up along the parent's forward;
// TrafficAttachTest goes onto the player car's root at its origin, at unit scale.
TEST_F(CourseAndProps, PointingDownAndRidingOnThePlayerCar) {
  GameObject* parent = t.Create("Parent");
  parent->transform().SetEulerAngles({0, 90, 0});
  GameObject* child = t.Create("Down");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<LimitRotation>();
  t.Step();
  EXPECT_NEAR(glm::length(child->transform().forward() - Vec3(0, -1, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(child->transform().up() - parent->transform().forward()), 0.0f, 1e-4f);

  auto* loader = t.Create("Loader")->AddComponent<Manager_CarLoader>();
  GameObject* car = t.Create("PlayerCar");
  car->transform().SetPosition({10, 0, 5});
  GameObject* body = t.Create("Body");
  body->transform().SetParent(&car->transform());
  loader->instantiatedPlayerCar = body;  // a part of the car: the root is what it rides on
  GameObject* rider = t.Create("Rider");
  rider->transform().SetPosition({-3, 2, 1});
  rider->transform().SetLocalScale({2, 2, 2});
  rider->AddComponent<TrafficAttachTest>();
  t.Step();
  EXPECT_EQ(rider->transform().parent(), &car->transform());
  EXPECT_EQ(rider->transform().localPosition(), Vec3(0.0f));
  EXPECT_EQ(rider->transform().localScale(), Vec3(1.0f));
}

// Two colliders in the tunnel and one leaving switches the reverb off: the trigger does
// not count what is inside.
TEST_F(CourseAndProps, TheFirstLeaveSwitchesTheTunnelReverbOff) {
  auto* menu = t.Create("Menu")->AddComponent<Manager_GameMenu>();
  auto* filter = t.Create("Reverb")->AddComponent<engine::AudioReverbFilter>();
  filter->SetEnabled(false);
  auto* refs = t.Create("Refs")->AddComponent<GameMenuReferences>();
  refs->reverbFilter = filter;
  ASSERT_EQ(menu->gameMenuReferences.Get(), refs);
  auto* tunnel = t.Create("Tunnel")->AddComponent<TunnelReverb>();
  engine::Collider& a = *t.Create("A")->AddComponent<engine::BoxCollider>();
  engine::Collider& b = *t.Create("B")->AddComponent<engine::BoxCollider>();
  tunnel->OnTriggerEnter(a);
  tunnel->OnTriggerEnter(b);
  EXPECT_TRUE(filter->enabled());
  EXPECT_TRUE(engine::AudioSystem::Of(t.engine()).reverbActive());
  tunnel->OnTriggerExit(a);
  EXPECT_FALSE(filter->enabled());
  EXPECT_FALSE(engine::AudioSystem::Of(t.engine()).reverbActive());
}

// A stored best lap that is not a lap time, or cannot be read, is no best lap, with a
// warning; a good one reads back.
TEST_F(CourseAndProps, ACorruptStoredBestLapReadsAsNone) {
  auto* timer = t.Create("Hud")->AddComponent<LapTimer>();
  engine::ScrambledPreferenceStore& store = engine::Preferences::Of(t.engine()).scrambled();
  EXPECT_FALSE(timer->BestLap());
  store.SetFloat(LapTimer::KEY_BEST_LAP, 83.25f);
  ASSERT_TRUE(timer->BestLap());
  EXPECT_FLOAT_EQ(*timer->BestLap(), 83.25f);
  store.SetString(LapTimer::KEY_BEST_LAP, "fast");
  const int warnings = t.log.Count(engine::LogLevel::Warning);
  EXPECT_FALSE(timer->BestLap());
  EXPECT_GT(t.log.Count(engine::LogLevel::Warning), warnings);
  store.SetFloat(LapTimer::KEY_BEST_LAP, -4.0f);
  EXPECT_FALSE(timer->BestLap());
  EXPECT_EQ(t.log.CountContaining(LapTimer::WARNING_BAD_BEST_LAP), 1);
}

}  // namespace
}  // namespace tarmac
