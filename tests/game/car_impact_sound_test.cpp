// The car's bang follows how hard it hit: knocks below the threshold are silent, harder
// hits are louder, and the contacts of one crash sound once.
#include "drive_fixture.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_impact_sound.h"

namespace tarmac::drive_test {
namespace {

class CarImpactSoundTest : public DriveFixture {
 protected:
  void SetUp() override { World(false); }
  // A contact whose impulse changes the car's speed by `mps`.
  void Hit(CarImpactSound& sound, GameObject& car, float mps) {
    engine::Collision c;
    c.contacts.push_back(engine::ContactPoint{car.transform().position() + engine::Vec3(0, 0.5f, 2.0f)});
    c.impulse = engine::Vec3(0, 0, -mps * car.GetComponent<engine::Rigidbody>()->mass());
    sound.OnCollisionEnter(c);
  }
};

TEST_F(CarImpactSoundTest, LouderTheHarderTheHitAndOnceACrash) {
  GameObject* car = SpawnCar();
  ASSERT_NE(car, nullptr);
  auto* sound = car->AddComponent<CarImpactSound>();
  Hit(*sound, *car, 1.0f);
  EXPECT_EQ(sound->played(), 0) << "a kerb or a bin makes no bang";
  Hit(*sound, *car, 4.0f);
  ASSERT_EQ(sound->played(), 1);
  const float medium = sound->lastVolume();
  Hit(*sound, *car, 12.0f);
  EXPECT_EQ(sound->played(), 1) << "the rest of the same crash stays silent";
  Seconds(0.5);
  Hit(*sound, *car, 12.0f);
  ASSERT_EQ(sound->played(), 2);
  EXPECT_GT(sound->lastVolume(), medium);
  EXPECT_LE(sound->lastVolume(), 1.0f);
  EXPECT_FLOAT_EQ(sound->VolumeFor(100.0f), 1.0f);
  EXPECT_EQ(sound->VolumeFor(std::nanf("")), 0.0f);
}

}  // namespace
}  // namespace tarmac::drive_test
