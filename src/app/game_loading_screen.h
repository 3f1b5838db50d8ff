#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

namespace tarmac {

// The game scene's loading screen: an opaque card over the HUD and the empty world from
// the first frame of the game scene until the zone, the car and the camera are ready.
// Its bar fills by stage (the world, the first zone, the car, traffic) and its stage
// line says what is loading; one tip from `tipKeys` is shown for the whole load. When
// the game set-up raises OnGameSceneLoaded it waits `framesAfterLoad` frames (the camera
// settles behind the new car in its first late update) and removes its object.
class GameLoadingScreen : public engine::Component {
 public:
  engine::Ref<engine::UISprite> fill;
  engine::Ref<engine::UILabel> stageLabel;
  engine::Ref<engine::UILabel> tipLabel;
  std::vector<std::string> tipKeys;
  int framesAfterLoad = 2;

  // The bar's share of the whole set-up at each stage: where the world's load starts and
  // ends, and where the zone's load ends.
  static constexpr float WORLD_END = 0.4f;
  static constexpr float ZONE_END = 0.9f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  float progress() const { return progress_; }
  bool finishing() const { return finishing_; }

 private:
  void OnLoadStart(int sceneIndex);
  void OnSetUpDone();
  void SetStage(const std::string& key);
  engine::Routine FinishAfterFrames();

  bool registered_ = false;
  bool finishing_ = false;
  int stage_ = 0;  // 0 the world, 1 the zone, 2 the car and traffic
  int worldScene_ = -1;
  float stageStart_ = 0;
  float progress_ = 0;
};

}  // namespace tarmac
