// The driving harness's rows that need the whole game: steering at speed through the
// player's own input path (arrow keys -> HUD buttons -> the car's input ramps -> the
// vehicle's steering), on the country road east of City_A, stability control on.
//
//   driving_harness_game
#include <cstdio>
#include <string>

#include "lane_change_driver.h"
#include "platform/core/log.h"
#include "scripted_game.h"

using namespace tarmac::e2e;

namespace {

void Row(const char* name, const std::string& value, const char* target, bool ok) {
  std::printf("| %-46s | %-24s | %-22s | %-4s |\n", name, value.c_str(), target, ok ? "ok" : "MISS");
}

std::string Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// The real game headless with physics, driving in free mode.
engine::GameObject* StartFreeDrive(ScriptedGame& game) {
  if (!game.WaitForScene(1) || !game.DriveFromMenu("BtFreeMode")) return nullptr;
  if (!game.StepUntil([&] { return game.Find("PlayerCar") != nullptr; }, 3000)) return nullptr;
  game.Step(60);
  return game.Find("PlayerCar");
}

}  // namespace

int main() {
  engine::Log::SetConsoleQuiet(true);
  LaneChangeFigures change, tap;
  for (int run = 0; run < 2; ++run) {
    TempDataDir dir;
    ScriptedGame game(dir.path(), ScriptedGame::Options{.consentGiven = true, .physics = true});
    engine::GameObject* car = StartFreeDrive(game);
    if (!car) {
      std::fprintf(stderr, "driving_harness_game: the game never gave a car\n");
      return 1;
    }
    LaneChangeDriver driver(game, *car);
    if (run == 0) change = driver.ChangeLane(120.0f, 8.0f);
    else tap = driver.Run(150.0f, "LeftArrow", 0.3f, "RightArrow", 0.3f);
  }
  std::printf("| %-46s | %-24s | %-22s | %-4s |\n", "figure (the game, arrow keys, ESP on)", "measured", "target", "");
  std::printf("|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(26, '-').c_str(),
              std::string(24, '-').c_str(), std::string(6, '-').c_str());
  Row("lane change 3.5 m at 120 km/h: done in", change.doneS < 0 ? "never" : Fmt("%.2f s", change.doneS), "<= 3 s",
      change.doneS > 0 && change.doneS <= 3.0f);
  Row("  peak body slip", Fmt("%.2f deg", change.peakBodySlipDeg), "<= 5 deg", change.peakBodySlipDeg <= 5.0f);
  Row("  moved across / widest from the centre",
      Fmt("%.2f m", change.lateralM) + Fmt(" / %.2f m", change.maxOffCentreM), "3.5 m / on a 3-lane road",
      change.OnRoad());
  Row("0.3 s tap and back at 150 km/h: peak slip", Fmt("%.2f deg", tap.peakBodySlipDeg), "<= 5 deg, no spin",
      tap.peakBodySlipDeg <= 5.0f);
  Row("  widest from the centre", Fmt("%.2f m", tap.maxOffCentreM), "on a 3-lane road", tap.OnRoad());
  return 0;
}
