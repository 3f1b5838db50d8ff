// Sparks on hard hits: soft knocks throw none, harder hits throw more, the pool never
// holds more than its size however many hits come, and the sparks die out and stop
// being drawn.
#include "drive_fixture.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/impact_sparks.h"

namespace tarmac::drive_test {
namespace {

class ImpactSparksTest : public DriveFixture {
 protected:
  void SetUp() override { World(false); }
  // A contact on the car's nose whose impulse changes the car's speed by `mps`.
  static void Hit(ImpactSparks& sparks, GameObject& car, float mps) {
    engine::Collision c;
    c.contacts.push_back(engine::ContactPoint{car.transform().position() + engine::Vec3(0, 0.5f, 2.0f), {0, 0, -1}});
    c.impulse = engine::Vec3(0, 0, -mps * car.GetComponent<engine::Rigidbody>()->mass());
    sparks.OnCollisionEnter(c);
  }
  static bool Drawn(const ImpactSparks& sparks) {
    auto* r = sparks.cloud().object()->GetComponent<engine::MeshRenderer>();
    return r->isActiveAndEnabled();
  }
};

TEST_F(ImpactSparksTest, HardHitsThrowSparksByStrengthFromABoundedPool) {
  GameObject* car = SpawnCar();
  ASSERT_NE(car, nullptr);
  auto* sparks = car->AddComponent<ImpactSparks>();
  Step();
  ASSERT_NE(sparks->cloud().object(), nullptr);
  EXPECT_FALSE(Drawn(*sparks)) << "nothing drawn before a hit";

  struct Case {
    float mps;
    int fewest, most;
  } cases[] = {{1.0f, 0, 0}, {4.9f, 0, 0}, {5.0f, 8, 8}, {9.0f, 9, 31}, {14.0f, 32, 32}, {60.0f, 32, 32}};
  for (const Case& c : cases) {
    const int before = sparks->cloud().emitted();
    Hit(*sparks, *car, c.mps);
    const int thrown = sparks->cloud().emitted() - before;
    EXPECT_GE(thrown, c.fewest) << c.mps << " m/s";
    EXPECT_LE(thrown, c.most) << c.mps << " m/s";
    Seconds(0.2);  // past the gap that keeps one crash to one shower
  }
  EXPECT_EQ(sparks->SparksFor(std::nanf("")), 0);

  // A pile-up: hit after hit faster than the sparks die.
  for (int i = 0; i < 10; ++i) {
    Hit(*sparks, *car, 20.0f);
    Seconds(0.16);
    EXPECT_LE(sparks->cloud().alive(), ImpactSparks::MAX_SPARKS);
  }
  EXPECT_GT(sparks->cloud().emitted(), ImpactSparks::MAX_SPARKS);
  EXPECT_GT(sparks->cloud().alive(), 0);
  EXPECT_TRUE(Drawn(*sparks));

  Hit(*sparks, *car, 20.0f);
  const int shower = sparks->cloud().emitted();
  Hit(*sparks, *car, 20.0f);
  EXPECT_EQ(sparks->cloud().emitted(), shower) << "the contacts of one crash throw one shower";

  Seconds(1.0);
  EXPECT_EQ(sparks->cloud().alive(), 0);
  EXPECT_FALSE(Drawn(*sparks)) << "a dead shower costs no draw";
}

}  // namespace
}  // namespace tarmac::drive_test
