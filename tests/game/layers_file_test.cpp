/*
 * Loads the shipped layers.json and checks the layer numbers the game looks up and which pairs of
 * layers collide. The fixture loads a fresh table for each test and stops before the test body if
 * loading fails or logs an error. The tests then go through Layer and Collide, or walk over the
 * layer numbers where a rule covers a whole row.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/layers.h"
#include "platform/core/log.h"

namespace tarmac {
namespace {

class LayersFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    ASSERT_TRUE(layers.LoadFromFile(std::string(TARMAC_ASSET_DIR) + "/layers.json"));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << "every name in the ignore list must be a layer";
  }
  // The console switch is shared by the whole program, so it is turned on again for later tests.
  // TearDown also runs when an assertion in SetUp fails.
  void TearDown() override { engine::Log::SetConsoleEnabled(true); }

  int Layer(const char* name) const { return layers.NameToLayer(name); }
  bool Collide(const char* a, const char* b) const { return layers.Collides(Layer(a), Layer(b)); }

  // Constructed before SetUp runs, so it sees what loading logs.
  engine::LogCapture log;
  engine::Layers layers;
};

TEST_F(LayersFileTest, NamesTheLayersTheGameLooksUp) {
  EXPECT_EQ(Layer("Default"), 0);
  EXPECT_EQ(Layer("TransparentFX"), 1);
  EXPECT_EQ(Layer("Ignore Raycast"), 2);
  EXPECT_EQ(Layer("Water"), 4);
  EXPECT_EQ(Layer("UI"), 5);
  // These layers are not tied to exact numbers; they only have to stay clear of 0 to 7.
  for (const char* name : {"Player", "Traffic", "World", "ZoneTrigger", "Crashable Off", "CrashableActive",
                           "PlayerTrigger", "CarInterior", "ZoneLOD"}) {
    EXPECT_GE(Layer(name), 8) << name;
  }
}

TEST_F(LayersFileTest, TriggerLayersReachOnlyThePlayerCar) {
  // Zone triggers load and unload on any collider they see, so nothing else may reach them.
  for (int other = 0; other < engine::Layers::COUNT; ++other) {
    // Slots without a name are left out of the rule.
    if (layers.LayerToName(other).empty()) continue;
    const bool isPlayer = other == Layer("Player");
    // Comparing with isPlayer tests both sides: the pair must collide for Player and must not for
    // any other named layer, the trigger layers themselves included.
    EXPECT_EQ(layers.Collides(Layer("ZoneTrigger"), other), isPlayer) << layers.LayerToName(other);
    EXPECT_EQ(layers.Collides(Layer("PlayerTrigger"), other), isPlayer) << layers.LayerToName(other);
  }
}

TEST_F(LayersFileTest, PropsMeetVehiclesAndTheWorldButNotEachOtherAtRest) {
  for (const char* vehicle : {"Player", "Traffic"}) {
    EXPECT_TRUE(Collide("Crashable Off", vehicle)) << vehicle;
    EXPECT_TRUE(Collide("CrashableActive", vehicle)) << vehicle;
  }
  EXPECT_TRUE(Collide("Crashable Off", "World"));
  EXPECT_TRUE(Collide("CrashableActive", "World"));
  EXPECT_TRUE(Collide("CrashableActive", "CrashableActive"));
  EXPECT_FALSE(Collide("Crashable Off", "Crashable Off"));
  EXPECT_FALSE(Collide("Crashable Off", "CrashableActive"));
  EXPECT_TRUE(Collide("Player", "World"));
  EXPECT_TRUE(Collide("Player", "Traffic"));
  EXPECT_TRUE(Collide("Traffic", "Traffic"));
}

TEST_F(LayersFileTest, DisplayOnlyLayersHaveNoCollisions) {
  for (const char* name : {"UI", "CarInterior", "ZoneLOD"}) {
    for (int other = 0; other < engine::Layers::COUNT; ++other) {
      if (layers.LayerToName(other).empty()) continue;
      EXPECT_FALSE(layers.Collides(Layer(name), other)) << name << " / " << layers.LayerToName(other);
    }
  }
}

}  // namespace
}  // namespace tarmac
