// The crashable-prop pattern end to end: a static trigger readies the prop with a collider
// and a sleeping body, a hit wakes it on another layer, and a reset puts it back.
#include "physics_test_util.h"
#include "platform/physics/mesh_collider.h"

namespace engine::physicstest {
namespace {

constexpr int CAR = 22, AT_REST = 23, CRASHED = 24;

class Prop : public Component {
 public:
  BoxCollider* trigger = nullptr;
  Rigidbody* body = nullptr;
  Collider* solid = nullptr;
  bool ready = false, crashed = false;
  int readies = 0, crashes = 0;
  Vec3 home{0};

  void OnTriggerEnter(Collider&) override {
    if (ready) return;
    auto* mesh = gameObject()->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    mesh->SetMesh(PhysicsMesh::CreateConvex({{-0.3f, -0.5f, -0.3f}, {0.3f, -0.5f, -0.3f}, {0.3f, -0.5f, 0.3f},
                                             {-0.3f, -0.5f, 0.3f}, {0, 0.5f, 0}}));
    solid = mesh;
    body = gameObject()->AddComponent<Rigidbody>();
    body->Sleep();
    body->SetMass(5);
    ready = true;
    ++readies;
  }
  void OnCollisionEnter(const Collision&) override {
    if (crashed || !body) return;
    crashed = true;
    ++crashes;
    trigger->SetEnabled(false);
    gameObject()->SetLayer(CRASHED);
    body->WakeUp();
  }
  bool resetWanted = false;
  // Like the game's distance watch: after all per-frame updates, so the removals take
  // effect at the end of this frame.
  void LateUpdate() override {
    if (resetWanted) Reset();
    resetWanted = false;
  }
  void Reset() {
    engine().Destroy(solid);
    engine().Destroy(body);
    ready = crashed = false;
    body = nullptr;
    transform().SetPositionAndRotation(home, Quat(1, 0, 0, 0));
    gameObject()->SetLayer(AT_REST);
    trigger->SetEnabled(true);
  }
};

class PropLifecycleTest : public PhysicsTest {
 protected:
  PropLifecycleTest() {
    auto& l = t->layers();
    l.SetCollides(AT_REST, AT_REST, false);
    l.SetCollides(AT_REST, CRASHED, false);
    for (int a : {CAR, AT_REST, CRASHED}) l.SetCollides(a, 0, true);
    l.SetCollides(CAR, AT_REST, true);
    l.SetCollides(CAR, CRASHED, true);
  }

  Prop* MakeProp(Vec3 at) {
    GameObject* go = t.Create("Prop");
    go->SetLayer(AT_REST);
    go->transform().SetPosition(at);
    auto* trig = go->AddComponent<BoxCollider>();
    trig->SetSize({3, 2, 3});
    trig->SetTrigger(true);
    auto* prop = go->AddComponent<Prop>();
    prop->trigger = trig;
    prop->home = at;
    return prop;
  }

  Rigidbody* MakeCar(Vec3 at) {
    Rigidbody* car = DynamicBox("Car", at, {1.8f, 1.2f, 4}, 1300, CAR);
    car->SetUseGravity(false);
    return car;
  }
};

TEST_F(PropLifecycleTest, ReadiedByProximityWokenByTheHitAndPutBack) {
  Ground();
  Prop* prop = MakeProp({0, 0.5f, 0});
  Prop* neighbour = MakeProp({1.5f, 0.5f, 0});  // at rest, overlapping: no reports between them
  Step(5);
  EXPECT_EQ(physics->bodyCount(), 0u);

  Rigidbody* car = MakeCar({0, 0.8f, -10});
  car->SetVelocity({0, 0, 10});
  Step(60);
  EXPECT_EQ(prop->readies, 1);
  EXPECT_EQ(prop->crashes, 1);
  EXPECT_EQ(prop->gameObject()->layer(), CRASHED);
  ASSERT_TRUE(prop->body);
  EXPECT_GT(prop->body->position().z, 1.0f);  // knocked forward
  EXPECT_EQ(neighbour->readies, 1);          // the car passed its volume too
  EXPECT_EQ(neighbour->crashes, 0);

  // Put back once the car is far away.
  car->transform().SetPosition({0, 0.8f, -40});
  car->SetVelocity({0, 0, 0});
  Step();
  prop->resetWanted = true;
  Step(2);
  EXPECT_EQ(prop->transform().position(), prop->home);
  EXPECT_EQ(prop->gameObject()->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(physics->bodyCount(), 2u);  // the car and the readied neighbour
  // At rest again, the prop is readied again by the next car through its volume.
  car->transform().SetPosition({0, 0.8f, -10});
  car->SetVelocity({0, 0, 10});
  Step(40);
  EXPECT_EQ(prop->readies, 2);
  EXPECT_EQ(prop->crashes, 2);
}

}  // namespace
}  // namespace engine::physicstest
