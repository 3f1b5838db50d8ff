// Headless driving tests of a car on the proving ground, printed as a table of figures
// against the targets of the compact car.
//
//   driving_harness [--traffic] [tuning.json]     (default: assets/vehicles/compact.json)
//
// --traffic runs the car with the traffic mode's sub-steps.
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/vehicle/driving_manoeuvres.h"
#include "platform/vehicle/vehicle_tuning_loader.h"

using namespace engine;

namespace {

// The verdict is only printed: callers judge the unrounded figure, so 11.004 s shows as "11.00 s"
// and still gets MISS against an upper limit of 11.
void Row(const char* name, const std::string& value, const char* target, bool ok) {
  std::printf("| %-46s | %-18s | %-22s | %-4s |\n", name, value.c_str(), target, ok ? "ok" : "MISS");
}

// The format must hold exactly one floating-point conversion; text beyond 63 characters is cut
// off.
std::string Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

// Exits with 1 only when the tuning cannot be loaded; a MISS in the table leaves the exit code at
// 0.
int main(int argc, char** argv) {
  bool traffic = false;
  std::string path = VehicleTuningLoader::AssetPath("compact");
  // Any argument other than --traffic is taken as the tuning path, and the last one given wins.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--traffic") traffic = true;
    else path = argv[i];
  }
  VehicleTuning t;
  if (!VehicleTuningLoader::LoadFile(path, t)) return 1;
  // Has to come after the load, which supplies trafficSubSteps, and before the manoeuvres, which
  // all take this tuning.
  if (traffic) t.simulation.subSteps = t.simulation.trafficSubSteps;
  std::printf("Car: %s (%s), %d sub-steps per 0.02 s step\n\n", t.name.c_str(), path.c_str(), t.simulation.subSteps);

  const AccelerationFigures acc = DrivingManoeuvres::Acceleration(t);
  // The braking, launch and sine steer manoeuvres run twice on the same tuning, with the driver
  // aid on and then off, so that the rows can set the two results side by side.
  const BrakingFigures absOn = DrivingManoeuvres::Braking(t, true);
  const BrakingFigures absOff = DrivingManoeuvres::Braking(t, false);
  const LaunchFigures tcOn = DrivingManoeuvres::Launch(t, true);
  const LaunchFigures tcOff = DrivingManoeuvres::Launch(t, false);
  const SineSteerFigures espOn = DrivingManoeuvres::SineSteer(t, true);
  const SineSteerFigures espOff = DrivingManoeuvres::SineSteer(t, false);
  const SkidPadFigures pad = DrivingManoeuvres::SkidPad(t);
  const SlopeFigures slope = DrivingManoeuvres::Slope(t);
  // The same scripted drive is run twice from the same tuning; differing hashes mean that the
  // simulation does not repeat itself.
  const auto hashA = DrivingManoeuvres::TrajectoryHashOfScriptedDrive(t);
  const auto hashB = DrivingManoeuvres::TrajectoryHashOfScriptedDrive(t);

  std::printf("| %-46s | %-18s | %-22s | %-4s |\n", "figure", "measured", "target", "");
  // Each dash run is two longer than its column's width, for the spaces either side of the text:
  // 46 + 2 = 48, 18 + 2 = 20.
  std::printf("|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(20, '-').c_str(),
              std::string(24, '-').c_str(), std::string(6, '-').c_str());
  Row("0-100 km/h", Fmt("%.2f s", acc.zeroTo100S), "9-11 s", acc.zeroTo100S >= 9 && acc.zeroTo100S <= 11);
  Row("top speed", Fmt("%.1f km/h", acc.topSpeedKmh), "190-215 km/h", acc.topSpeedKmh >= 190 && acc.topSpeedKmh <= 215);
  Row("100-0 km/h, ABS on", Fmt("%.1f m", absOn.distanceM), "36-42 m", absOn.distanceM >= 36 && absOn.distanceM <= 42);
  // Judged against the run with ABS on, not a fixed distance, so a change to either run can flip
  // this row.
  Row("100-0 km/h, ABS off", Fmt("%.1f m", absOff.distanceM), "longer than ABS on", absOff.distanceM > absOn.distanceM);
  // lockedShare is a fraction: 0.03 prints as "3 %" and passes the 0.05 limit.
  Row("  time with a locked wheel, ABS on", Fmt("%.0f %%", absOn.lockedShare * 100), "~0 %", absOn.lockedShare < 0.05);
  Row("  time with a locked wheel, ABS off", Fmt("%.0f %%", absOff.lockedShare * 100), "wheels lock", absOff.lockedShare > 0.5);
  Row("  heading change, full steer braking, ABS on", Fmt("%.1f deg", absOn.headingChangeDeg), "car turns",
      absOn.headingChangeDeg > 10);
  Row("  heading change, full steer braking, ABS off", Fmt("%.1f deg", absOff.headingChangeDeg), "~0 (locked)",
      absOff.headingChangeDeg < 3);
  Row("launch slip, TC on (mean 2 s)", Fmt("%.3f", tcOn.meanSlip), "<= 0.2", tcOn.meanSlip <= 0.2f);
  Row("launch slip, TC off (mean 2 s)", Fmt("%.3f", tcOff.meanSlip), "> 0.5", tcOff.meanSlip > 0.5f);
  // Passed as true because this row is for information only and has no limit; the ESP-off row
  // below does the same.
  Row("  peak launch slip, TC on / off", Fmt("%.2f", tcOn.peakSlip) + " / " + Fmt("%.2f", tcOff.peakSlip), "", true);
  Row("sine steer 80 km/h, peak body slip, ESP on", Fmt("%.1f deg", espOn.peakBodySlipDeg), "<= 10 deg",
      espOn.peakBodySlipDeg <= 10);
  Row("sine steer 80 km/h, peak body slip, ESP off",
      Fmt("%.1f deg", espOff.peakBodySlipDeg) + (espOff.spun ? " spun" : ""), "spin possible", true);
  Row("skid pad 40 m (aids off)", Fmt("%.3f g", pad.lateralG) + Fmt(" @%.0f km/h", pad.speedKmh), "0.80-0.90 g",
      pad.lateralG >= 0.8f && pad.lateralG <= 0.9f);
  Row("idle revs", Fmt("%.0f rpm", acc.idleRpm), "about 700 rpm", acc.idleRpm > 650 && acc.idleRpm < 750);
  std::string shifts;
  // A run without a single upshift counts as a miss, since the loop below would have nothing to
  // reject.
  bool shiftsOk = !acc.upshiftRpm.empty();
  for (float r : acc.upshiftRpm) {
    shifts += (shifts.empty() ? "" : " ") + Fmt("%.0f", r);
    // One shift outside the range fails the whole row: 5900 and 5100 print as "5900 5100 rpm" with
    // MISS.
    shiftsOk &= r >= 5200 && r <= 6300;
  }
  Row("full-throttle upshifts", shifts + " rpm", "5200-6300 rpm", shiftsOk);
  // The worse of the two directions counts. Creep is in metres, so 0.004 prints as "4.00 mm" and
  // the limit of 0.01 is the 10 mm target.
  const float creep = std::max(slope.creepUphillM, slope.creepDownhillM);
  Row("creep on 15 % slope, handbrake, 60 s", Fmt("%.2f mm", creep * 1000), "< 10 mm", creep < 0.01f);
  char hash[64];
  // Padded with zeros to 16 hex digits, so hashes from separate runs of the program line up for
  // comparison.
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hashA));
  // Only the first hash is shown; the verdict tells whether the second one matched it.
  Row("trajectory hash (two runs)", hash, "identical", hashA == hashB);
  return 0;
}
