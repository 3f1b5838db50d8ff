// Steering at speed through the player's own input path: the arrow keys press the HUD's
// steering buttons, whose ramps turn the car's wheels. A lane change at 120 km/h with the
// stability control on is quick and tidy, and a short tap at 150 km/h with its
// correction neither spins the car nor puts it into the guard rail.
#include <gtest/gtest.h>

#include <cstdio>

#include "lane_change_driver.h"
#include "platform/vehicle/vehicle_physics.h"
#include "scripted_game.h"

namespace tarmac::e2e {
namespace {

class LaneChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptedGame::Options o;
    o.consentGiven = true;
    o.physics = true;
    game = std::make_unique<ScriptedGame>(dir.path(), o);
    ASSERT_TRUE(game->WaitForScene(1));
    ASSERT_TRUE(game->DriveFromMenu("BtFreeMode"));
    ASSERT_TRUE(game->StepUntil([&] { return game->Find("PlayerCar") != nullptr; }, 3000));
    game->Step(60);
    car = game->Find("PlayerCar");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->GetComponent<engine::VehiclePhysics>()->stabilityControl) << "ESP is on by default";
  }
  static void Print(const char* what, const LaneChangeFigures& f) {
    std::printf("[ steering ] %s: done %.2f s, across %.2f m, peak body slip %.2f deg, widest %.2f m from the "
                "centre, heading off %.2f deg\n",
                what, f.doneS, f.lateralM, f.peakBodySlipDeg, f.maxOffCentreM, f.headingErrorDeg);
  }

  TempDataDir dir;
  std::unique_ptr<ScriptedGame> game;
  engine::GameObject* car = nullptr;
};

TEST_F(LaneChangeTest, ALaneChangeAt120IsDoneInThreeSecondsWithLittleSlip) {
  LaneChangeDriver driver(*game, *car);
  const LaneChangeFigures f = driver.ChangeLane(120.0f, 8.0f);
  Print("lane change at 120 km/h", f);
  ASSERT_TRUE(f.reachedSpeed);
  EXPECT_GT(f.doneS, 0.0f) << "never settled in the next lane";
  EXPECT_LE(f.doneS, 3.0f);
  EXPECT_NEAR(f.lateralM, LaneChangeDriver::LANE_M, 1.0f);
  EXPECT_LE(f.peakBodySlipDeg, 5.0f);
  EXPECT_TRUE(f.OnRoad()) << f.maxOffCentreM;
}

// A 0.3 s tap and the same tap back, as a player corrects it.
TEST_F(LaneChangeTest, AShortTapAt150NeitherSpinsNorLeavesTheRoad) {
  LaneChangeDriver driver(*game, *car);
  const LaneChangeFigures f = driver.Run(150.0f, "LeftArrow", 0.3f, "RightArrow", 0.3f);
  Print("0.3 s tap at 150 km/h", f);
  ASSERT_TRUE(f.reachedSpeed);
  EXPECT_LE(f.peakBodySlipDeg, 5.0f);
  EXPECT_LT(std::fabs(f.headingErrorDeg), 20.0f);
  EXPECT_TRUE(f.OnRoad()) << f.maxOffCentreM;
}

}  // namespace
}  // namespace tarmac::e2e
