// The car status: read-outs for the HUD, the body colour and its store, the camera
// anchors, the hand-over to the main camera and the interior steering wheels.
#include <cmath>
#include <limits>

#include "drive_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/preferences.h"

namespace tarmac::drive_test {
namespace {

using engine::Color;

TEST(CarStatusReadouts, GearText) {
  EXPECT_EQ(CarStatus::GearText(-1), "R");
  EXPECT_EQ(CarStatus::GearText(0), "N");
  EXPECT_EQ(CarStatus::GearText(1), "1");
  EXPECT_EQ(CarStatus::GearText(5), "5");
}

// The bar starts at 800 - 500 = 300 and spans 6300 - 300 = 6000, so 3300 revs give 3000 / 6000 =
// 0.5. Above the gear-up point the result passes 1, and a caller drawing a bar has to allow for
// that. With gear-up at 300 the span is zero, and the answer is 0 instead of a division by zero.
TEST(CarStatusReadouts, RevsRangeRunsFrom500BelowIdleToTheGearUpPoint) {
  EXPECT_FLOAT_EQ(CarStatus::RevsRange(300, 800, 6300), 0.0f);
  EXPECT_FLOAT_EQ(CarStatus::RevsRange(6300, 800, 6300), 1.0f);
  EXPECT_FLOAT_EQ(CarStatus::RevsRange(3300, 800, 6300), 0.5f);
  EXPECT_FLOAT_EQ(CarStatus::RevsRange(7000, 800, 6300), 6700.0f / 6000.0f);  // not clamped
  EXPECT_FLOAT_EQ(CarStatus::RevsRange(1000, 800, 300), 0.0f);                // no span, no bar
}

class CarStatusTest : public DriveFixture {
 protected:
  void SetUp() override { World(false); }

  // A car with a body renderer, as the template's body gives it.
  GameObject* CarWithBody() {
    // Returns null if the car cannot be spawned, so the tests using this helper rely on the spawn
    // working.
    if (!loader->InstantiatePlayerCar({0, 0.05f, 0}, {0, 0, 0})) return nullptr;
    GameObject* car = loader->playerCar();
    auto* body = car->AddComponent<engine::MeshRenderer>();
    body->SetSharedMaterial(engine::Material::Create("Paint"));
    // Must be set before the Step below, because Start paints whatever renderer it finds here.
    On<CarStatus>(car)->rendererBody = body;
    Step();  // Start: the stored colour goes on the body
    return car;
  }
  // The store the car status reads its colour from, used to plant values and to see what was
  // written.
  engine::ScrambledPreferenceStore& store() { return engine::Preferences::Of(t.engine()).scrambled(); }
};

TEST_F(CarStatusTest, FindsItsAnchorsInCyclingOrder) {
  GameObject* car = SpawnCar();
  auto* status = On<CarStatus>(car);
  ASSERT_TRUE(status->CoM);
  EXPECT_EQ(status->CoM->name(), "CoM");
  // The position in this list is the order in which the views cycle, so reordering it changes what
  // the player sees next.
  ASSERT_EQ(status->cameraTransforms.size(), 4u);
  const char* order[] = {"ThirdPerson", "LeftFrontWheel", "Bonnet", "DriverSeat"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(status->cameraTransforms[i]);
    EXPECT_EQ(status->cameraTransforms[i]->name(), order[i]);
  }
  EXPECT_EQ(status->camera_DriverSeat.Get(), status->cameraTransforms[3].Get());
  EXPECT_TRUE(status->vehicleController && status->vehicleAudio);
}

TEST_F(CarStatusTest, HandsTheFieldOfViewCurveAndFollowDistanceToTheMainCamera) {
  GameObject* car = SpawnCar();
  auto* status = On<CarStatus>(car);
  EXPECT_EQ(curveFov->carStatus.Get(), status);
  EXPECT_FLOAT_EQ(curveFov->speedMaxFOV, 22.3f);
  // The curve handed over gives 70 degrees halfway along.
  EXPECT_FLOAT_EQ(curveFov->fovAnimationCurve.Evaluate(0.5f), 70.0f);
  EXPECT_FLOAT_EQ(cameraController->smoothFollowSettings.distance, 4.7f);
  EXPECT_FLOAT_EQ(cameraController->smoothFollowSettings.height, 1.3f);
}

TEST_F(CarStatusTest, WithoutCurveFovOnTheCameraNothingIsHandedOver) {
  // Has to go before the car is spawned, since the hand-over happens during the spawn.
  t->DestroyImmediate(curveFov);
  SpawnCar();
  // The follow distance stays at the camera's own 10 instead of the car's 4.7: without the
  // field-of-view component even the follow settings are skipped.
  EXPECT_FLOAT_EQ(cameraController->smoothFollowSettings.distance, 10.0f);
}

TEST_F(CarStatusTest, SpeedShownInThePlayersUnitWithTheMultiplier) {
  GameObject* car = SpawnCar();
  auto* status = On<CarStatus>(car);
  auto* input = On<VehicleVarnelInput>(car);
  input->Brake(true);  // from rest the brake pedal drives backwards
  // Speed is signed and negative in reverse. The wait gives up after 600 steps, so a car that will
  // not move fails the test instead of hanging it.
  ASSERT_TRUE(t.StepUntil([&] { return status->GetSpeedMSFloat() < -3.0f; }, 600, STEP));
  const float ms = status->GetSpeedMSFloat();
  EXPECT_EQ(status->GetSpeed(), Converter::MSToStringKMH(ms, false));
  EXPECT_FLOAT_EQ(status->speedMS, ms);
  // The unit is looked up on each call, so a change in the settings shows without respawning the
  // car.
  settings->SetUnits(Units::MPH);
  EXPECT_EQ(status->GetSpeed(), Converter::MSToStringMPH(ms, false));
  // The multiplier scales the text shown; the measured speed it is compared with was read before.
  status->multiplier = 2.0f;
  EXPECT_EQ(status->GetSpeed(), Converter::MSToStringMPH(2.0f * ms, false));
  EXPECT_EQ(status->GetGear(), "R");
}

TEST_F(CarStatusTest, NoStoredColourShowsTheDefaultAndWritesNothing) {
  GameObject* car = CarWithBody();
  auto* status = On<CarStatus>(car);
  EXPECT_EQ(status->GetCarMaterialColor(), Color(0.8f, 0.1f, 0.1f, 1.0f));
  // Showing the default must not store it, or a later change of the template's default would never
  // reach a player who had not picked a colour.
  EXPECT_FALSE(store().HasKey(CarStatus::KEY_CAR_CURRENT_COLOR_R));
  EXPECT_FALSE(store().HasKey(CarStatus::KEY_CAR_CURRENT_COLOR_G));
}

TEST_F(CarStatusTest, StoredColourReachesTheNextCarNotTheCurrentBody) {
  GameObject* first = CarWithBody();
  auto* status = On<CarStatus>(first);
  // Preview paints the body, while Set writes the store and leaves the paint alone. The body
  // therefore stays blue after the second call.
  status->PreviewCarMaterialColor({0, 0, 1, 1});
  status->SetCarMaterialColor({0.2f, 0.6f, 0.3f, 0.5f});
  EXPECT_EQ(status->GetCarMaterialColor(), Color(0, 0, 1, 1));
  // The key is spelled out here, not taken from the constant, so renaming it, which would lose the
  // colours players have stored, fails the test.
  EXPECT_FLOAT_EQ(store().GetFloat("CarColorG"), 0.6f);

  GameObject* second = CarWithBody();
  // Alpha is not restored: 0.5 went in, and the next car comes out opaque.
  EXPECT_EQ(On<CarStatus>(second)->GetCarMaterialColor(), Color(0.2f, 0.6f, 0.3f, 1.0f));
  EXPECT_EQ(On<CarStatus>(second)->currentCarColor, Color(0.2f, 0.6f, 0.3f, 1.0f));
}

TEST_F(CarStatusTest, AMissingChannelFallsBackAlone) {
  store().SetFloat("CarColorR", 0.3f);
  store().SetFloat("CarColorB", 0.9f);
  GameObject* car = CarWithBody();
  // Green is missing and takes the default 0.1, while the stored red and blue are kept.
  EXPECT_EQ(On<CarStatus>(car)->LoadCarMaterialColor(), Color(0.3f, 0.1f, 0.9f, 1.0f));
}

TEST_F(CarStatusTest, AStoredColourOutOfRangeReadsAsTheTemplatesOwnWithAWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each row has at least one channel outside 0 to 1 or not finite, and 1.0001 sits just past the
  // edge. Unlike a missing channel, a bad one discards the whole colour, so the valid 0.2 values
  // beside it are not used.
  struct Case {
    float r, g, b;
  } cases[] = {{5.0f, 0.2f, 0.2f}, {0.2f, -0.1f, 0.2f}, {0.2f, 0.2f, nan}, {inf, 0.2f, 0.2f}, {1.0001f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << ", " << c.g << ", " << c.b);
    store().SetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_R, c.r);
    store().SetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_G, c.g);
    store().SetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_B, c.b);
    // Cleared for each row, because exactly one warning is expected per car.
    t.log.Clear();
    GameObject* car = CarWithBody();
    auto* status = On<CarStatus>(car);
    const Color own(status->defaultCarColor.x, status->defaultCarColor.y, status->defaultCarColor.z, 1.0f);
    EXPECT_EQ(status->GetCarMaterialColor(), own);
    EXPECT_EQ(t.log.CountContaining("is corrupt or out of range"), 1);
    // Removed at once so that the next row starts without this car.
    t.engine().DestroyImmediate(car);
  }
  // The edges of the range are colours.
  store().SetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_R, 0.0f);
  store().SetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_G, 1.0f);
  store().SetFloat(CarStatus::KEY_CAR_CURRENT_COLOR_B, 1.0f);
  EXPECT_EQ(On<CarStatus>(CarWithBody())->GetCarMaterialColor(), Color(0, 1, 1, 1));
}

TEST_F(CarStatusTest, InteriorSteeringWheelTurnsWithTheFrontWheels) {
  GameObject* car = SpawnCar();
  auto* status = On<CarStatus>(car);
  GameObject* wheel = status->SteeringWheels.at(0).Get();
  const Vec3 before = wheel->transform().localEulerAngles();
  // Full lock turns the wheel 520 degrees, clockwise being negative. Both sides are shifted by 720
  // before fmod, which keeps the sign of its input; -520 becomes 200.
  status->TurnSteeringWheel(30.0f, 30.0f);  // full lock right
  Vec3 e = wheel->transform().localEulerAngles();
  EXPECT_NEAR(std::fmod(e.z + 720.0f, 360.0f), std::fmod(-520.0f + 720.0f, 360.0f), 1e-2f);
  EXPECT_NEAR(e.x, before.x, 1e-2f);  // the column's tilt stays
  EXPECT_NEAR(e.y, before.y, 1e-2f);
  // A quarter of the lock to the left: 7.5 / 30 * 520 = 130.
  status->TurnSteeringWheel(-7.5f, 30.0f);
  e = wheel->transform().localEulerAngles();
  EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 130.0f, 1e-2f);
  // A maximum angle of zero would mean dividing by zero; the wheel is set straight instead.
  status->TurnSteeringWheel(5.0f, 0.0f);  // no lock: straight
  EXPECT_NEAR(std::fmod(wheel->transform().localEulerAngles().z + 360.0f, 360.0f), 0.0f, 1e-2f);

  // The controller makes the call itself every physics step.
  On<VehicleVarnelInput>(car)->DirRight(true);
  Step(40);
  e = wheel->transform().localEulerAngles();
  // remainder maps the angle to -180 .. 180, so a small turn read back as 359 counts as 1 degree
  // and does not pass for a large one.
  EXPECT_GT(std::fabs(std::remainder(e.z, 360.0f)), 10.0f);
}

}  // namespace
}  // namespace tarmac::drive_test
