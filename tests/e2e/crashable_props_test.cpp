// The streets' props in the running game, headless, with the physics world and the real
// car in free mode in City_A: at rest a prop has no body; the car driven into one readies
// it, knocks it flying with its crash sound and queues it; the 31st crash puts back the
// first; a crashed prop stays at 39.9 m from the car and goes back where it stood at 40 m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "scripted_game.h"
#include "vehicle/crashable.h"
#include "vehicle/gui_drive.h"
#include "vehicle/manager_car_loader.h"
#include "vehicle/manager_drive.h"
#include "world/world_generator.h"

namespace tarmac::e2e {
namespace {

using engine::Vec3;

GUI_Drive* Hud() {
  Manager_Drive* drive = Manager_Drive::instance();
  return drive ? drive->guiDrive.Get() : nullptr;
}

class CrashablePropsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    Crashable::ClearQueue();
    game = std::make_unique<ScriptedGame>(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    ASSERT_TRUE(game->WaitForScene(1));
    ASSERT_TRUE(game->DriveFromMenu("BtFreeMode"));
    ASSERT_TRUE(game->StepUntil([&] { return Hud() && Hud()->isCarReady; }, 3000));
    ASSERT_TRUE(game->StepUntil([&] { return !WorldGenerator::IsGenerating(game->engine()); }, 3000));
    game->Step(30);
    car = Manager_CarLoader::instance()->playerCar();
    ASSERT_NE(car, nullptr);
    props = game->engine().FindObjectsOfType<Crashable>();
    ASSERT_GT(props.size(), 100u) << "props along the streets and in the park";
  }
  void TearDown() override { Crashable::ClearQueue(); }

  // The car at rest at `at`, facing `toward` on the ground plane.
  void PlaceCar(Vec3 at, Vec3 toward) {
    Vec3 d = toward - at;
    d.y = 0;
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
    car->transform().SetPositionAndRotation(at, engine::LookRotation(d));
  }
  // A prop with open road on the side of it that faces the car's start point: the one
  // nearest the car's lane line, so the car meets it head on.
  Crashable* PropNear(Vec3 point) {
    Crashable* best = nullptr;
    for (Crashable* p : props)
      if (!best || glm::length(p->transform().position() - point) < glm::length(best->transform().position() - point))
        best = p;
    return best;
  }
  // Readies a prop and reports a hit on it, as the physics world does when the car meets it.
  static void Hit(Crashable& p) {
    p.LoadCrashable();
    p.OnCollisionEnter(engine::Collision{});
  }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::GameObject* car = nullptr;
  std::vector<Crashable*> props;
};

// Driven into, a prop at rest (no body, no physics collider) is readied by its trigger,
// crashes on the hit, flies, plays its crash sound and joins the queue.
TEST_F(CrashablePropsE2E, TheCarKnocksAPropFlyingWithItsSound) {
  int bodies = 0;
  for (Crashable* p : props) bodies += p->GetComponent<engine::Rigidbody>() != nullptr;
  EXPECT_EQ(bodies, 0) << "props at rest carry no rigid body";

  const Vec3 carAt = car->transform().position();
  Crashable* prop = PropNear(carAt + Vec3(0, 0, 30));
  ASSERT_NE(prop, nullptr);
  const Vec3 stood = prop->transform().position();
  std::printf("[ props    ] %zu props; driving at the %s at (%.1f, %.2f, %.1f)\n", props.size(),
              prop->gameObject()->name().c_str(), stood.x, stood.y, stood.z);
  Vec3 away = Vec3(stood.x - carAt.x, 0, stood.z - carAt.z);
  PlaceCar(stood - glm::normalize(away) * 14.0f + Vec3(0, 0.3f, 0), stood);
  game->Step(20);
  auto& audio = engine::AudioSystem::Of(game->engine());
  int soundsBefore = audio.oneShotCount();
  int sounds = 0;
  bool readied = false;
  game->Play("0 press BtGas\n", 0);
  for (int i = 0; i < 240 && !prop->crashed; ++i) {
    game->Step();
    readied = readied || prop->crashableReady;
    sounds = std::max(sounds, audio.oneShotCount() - soundsBefore);
  }
  game->Play("0 release BtGas\n0 press BtBrake\n", 0);
  EXPECT_TRUE(readied);
  ASSERT_TRUE(prop->crashed) << "the car never hit the prop";
  sounds = std::max(sounds, audio.oneShotCount() - soundsBefore);
  EXPECT_EQ(sounds, 1) << "one crash sound";
  auto* body = prop->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass(), prop->mass);
  EXPECT_NE(dynamic_cast<engine::MeshCollider*>(prop->rigidbodyCollider.Get()) != nullptr, prop->isPlane);
  EXPECT_FALSE(prop->trigger->enabled());
  EXPECT_EQ(prop->gameObject()->layer(), game->engine().layers().NameToLayer("CrashableActive"));
  ASSERT_EQ(Crashable::activeCrashables.size(), 1u);
  EXPECT_EQ(Crashable::activeCrashables.front().Get(), prop);
  game->Step(20);
  EXPECT_GT(glm::length(prop->transform().position() - stood), 0.3f) << "the prop flew";
}

// The queue holds 30 crashed props: the 31st crash puts back the one that crashed first.
TEST_F(CrashablePropsE2E, TheThirtyFirstCrashPutsBackTheFirstProp) {
  ASSERT_GE(props.size(), 31u);
  std::vector<Vec3> stood;
  for (int i = 0; i < 31; ++i) {
    stood.push_back(props[i]->transform().position());
    props[i]->resetDistance = 1e5f;  // the distance watch stays out of this one
  }
  for (int i = 0; i < 30; ++i) Hit(*props[i]);
  game->Step(30);
  EXPECT_EQ(Crashable::activeCrashables.size(), 30u);
  EXPECT_TRUE(props[0]->crashed);
  Hit(*props[30]);
  EXPECT_FALSE(props[0]->crashed) << "the oldest crashed prop is put back";
  EXPECT_FALSE(props[0]->crashableReady);
  EXPECT_EQ(props[0]->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_LT(glm::length(props[0]->transform().position() - stood[0]), 1e-4f);
  EXPECT_TRUE(props[0]->trigger->enabled());
  EXPECT_EQ(props[0]->gameObject()->layer(), game->engine().layers().NameToLayer("Crashable Off"));
  for (int i = 1; i <= 30; ++i) EXPECT_TRUE(props[i]->crashed) << i;
  EXPECT_EQ(Crashable::activeCrashables.size(), 30u);
  EXPECT_EQ(Crashable::activeCrashables.front().Get(), props[1]);
}

// The distance watch: 39.9 m from the car a crashed prop stays where it fell; at 40 m it
// is back where it stood, at rest, in the same frame's late update.
TEST_F(CrashablePropsE2E, ACrashedPropStaysAt39Point9MetresAndGoesBackAt40) {
  Crashable* prop = PropNear(car->transform().position());
  const Vec3 stood = prop->transform().position();
  ASSERT_LT(glm::length(stood - car->transform().position()), 39.0f);
  Hit(*prop);
  game->Step(120);  // it falls and settles
  ASSERT_TRUE(prop->crashed);
  auto put = [&](float metres) {
    const Vec3 at = prop->transform().position();
    car->GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0.0f));
    car->transform().SetPosition(at + Vec3(0, metres, 0));  // straight above: nothing to hit
  };
  put(39.9f);
  game->Step();
  put(39.9f);
  game->Step();
  EXPECT_TRUE(prop->crashed) << "39.9 m away";
  put(40.01f);
  game->Step();
  EXPECT_FALSE(prop->crashed) << "40 m away";
  EXPECT_LT(glm::length(prop->transform().position() - stood), 1e-4f);
  EXPECT_EQ(prop->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(Crashable::activeCrashables.size(), 1u) << "a prop put back by distance stays queued";
}

}  // namespace
}  // namespace tarmac::e2e
