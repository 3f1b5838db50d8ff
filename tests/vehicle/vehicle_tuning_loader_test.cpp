/*
 * Checks how car tuning is read from JSON, both by file path and from a parsed document. The
 * compact car's file must load without a warning, a document with one bad value must lose just
 * that value, and a file that can't be opened or parsed must fail with one error and leave a
 * default car. Each test captures the log while it loads, because the messages are part of the
 * result.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/vehicle/engine_model.h"
#include "platform/vehicle/vehicle_tuning_loader.h"

namespace engine {
namespace {

TEST(VehicleTuningLoader, CompactCarFileIsCompleteAndDescribesTheCompact) {
  LogCapture log;
  VehicleTuning t;
  ASSERT_TRUE(VehicleTuningLoader::LoadFile(VehicleTuningLoader::AssetPath("compact"), t));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(t.name, "compact");
  EXPECT_EQ(t.drive, DriveLayout::FrontWheelDrive);
  EXPECT_FLOAT_EQ(t.body.massKg, 1300);
  EXPECT_NEAR(EngineModel(t.engine).PeakPowerKw(), 110, 8);
  EXPECT_TRUE(t.front.steered);
  EXPECT_TRUE(t.rear.handbrake);
  EXPECT_FALSE(t.front.handbrake);
}

// One bad value is rejected with a warning naming it; the rest of the document still counts.
TEST(VehicleTuningLoader, BadFieldsKeepTheirDefaultsAndTheRestIsRead) {
  struct Case {
    const char* json;
    const char* field;
  };
  // The torque curve is refused for rpm that falls from 3000 to 1000, the first gearbox for ratios
  // that rise from 1.0 to 2.0. The last value would turn into a believable 1 if it were cut to its
  // low 32 bits, so the range has to be checked before narrowing.
  const Case cases[] = {
      {R"({"body": {"massKg": -5}})", "body.massKg"},
      {R"({"axles": {"front": {"suspension": {"springNPerM": "stiff"}}}})", "axles.front.suspension.springNPerM"},
      {R"({"engine": {"torqueCurveRpmNm": [[3000, 200], [1000, 150]]}})", "engine.torqueCurveRpmNm"},
      {R"({"gearbox": {"forwardRatios": [1.0, 2.0]}})", "gearbox.forwardRatios"},
      {R"({"drive": "sideways"})", "drive"},
      {R"({"simulation": {"subSteps": 0}})", "simulation.subSteps"},
      {R"({"brakes": {"frontBias": 1.5}})", "brakes.frontBias"},
      // Values too large for the physics, or for a float at all.
      {R"({"body": {"massKg": 1e308}})", "body.massKg"},
      {R"({"body": {"halfExtentsM": [1, 1e39, 2]}})", "body.halfExtentsM"},
      {R"({"engine": {"torqueCurveRpmNm": [[1000, 150], [3000, 1e300]]}})", "engine.torqueCurveRpmNm"},
      {R"({"gearbox": {"forwardRatios": [1e308, 2.0]}})", "gearbox.forwardRatios"},
      {R"({"simulation": {"subSteps": 18446744073709551615}})", "simulation.subSteps"},
      {R"({"simulation": {"subSteps": -9223372036854775807}})", "simulation.subSteps"},
  };
  const VehicleTuning defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Created anew for each case, so that a field name logged by an earlier case, such as
    // body.massKg, can't satisfy this one.
    LogCapture log;
    VehicleTuning t;
    nlohmann::json doc = nlohmann::json::parse(c.json);
    // A good value beside the bad one shows that reading goes on after a rejection.
    doc["aero"]["dragCoefficient"] = 0.5;
    EXPECT_EQ(VehicleTuningLoader::FromJson(doc, t), 1);
    EXPECT_TRUE(log.Contains(c.field));
    EXPECT_FLOAT_EQ(t.aero.dragCoefficient, 0.5f);
    EXPECT_FLOAT_EQ(t.body.massKg, defaults.body.massKg);
    EXPECT_FLOAT_EQ(t.front.suspension.springNPerM, defaults.front.suspension.springNPerM);
    EXPECT_EQ(t.engine.torqueCurveRpmNm, defaults.engine.torqueCurveRpmNm);
    EXPECT_EQ(t.gearbox.forwardRatios, defaults.gearbox.forwardRatios);
    EXPECT_EQ(t.drive, defaults.drive);
    EXPECT_EQ(t.simulation.subSteps, defaults.simulation.subSteps);
    EXPECT_FLOAT_EQ(t.brakes.frontBias, defaults.brakes.frontBias);
  }
}

TEST(VehicleTuningLoader, UnreadableOrBrokenFileGivesTheDefaultCarAndAnError) {
  const std::string broken = ::testing::TempDir() + "/broken_car.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile opens it.
  std::ofstream(broken) << "{ \"body\": { \"massKg\": 900 ";
  for (const std::string& path : {std::string("/nonexistent/car.json"), broken}) {
    LogCapture log;
    VehicleTuning t;
    // Differs from the default, so the last check fails if a failed load leaves the caller's
    // tuning untouched.
    t.body.massKg = 1;
    EXPECT_FALSE(VehicleTuningLoader::LoadFile(path, t));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(t.body.massKg, VehicleTuning{}.body.massKg);
  }
}

}  // namespace
}  // namespace engine
