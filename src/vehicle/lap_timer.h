#pragma once
#include <optional>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class UILabel;
class UIWidget;
}  // namespace engine

namespace tarmac {

class Checkpoints;

// The checkpoint course's lap clock on the HUD. A lap runs from one pass of the course's
// first waypoint to the next, and counts only when every waypoint between was passed in
// order (a lap begun mid-course, after the workshop, does not). The best lap is kept in
// the scrambled settings store. Game time: the clock stands still in the pause.
class LapTimer : public engine::Component {
 public:
  static constexpr const char* KEY_BEST_LAP = "BestLap";
  static constexpr const char* WARNING_BAD_BEST_LAP = "Stored best lap is not a lap time; no best lap: ";

  // Wired in the HUD template; the panel shows in checkpoint mode only.
  engine::Ref<engine::UIWidget> pnLap;
  engine::Ref<engine::UILabel> lbLapTime;
  engine::Ref<engine::UILabel> lbBestLap;

  // The running lap, seconds; none before the first waypoint is passed.
  std::optional<float> lapTime() const { return lapRunning_ ? std::optional<float>(lapTime_) : std::nullopt; }
  std::optional<float> lastLap() const { return lastLap_; }
  // The stored best lap; none when nothing (or nothing valid) is stored.
  std::optional<float> BestLap();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Bind(Checkpoints& course);
  void OnWaypointReached(int index);
  void ShowBest();

  engine::Ref<Checkpoints> course_;
  bool lapRunning_ = false;
  float lapTime_ = 0.0f;
  // The waypoint expected next in the running lap.
  int expected_ = 0;
  std::optional<float> lastLap_;
  bool checkpointMode_ = false;
};

}  // namespace tarmac
