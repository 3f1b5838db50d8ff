/*
 * Buttons call these handlers, which look up the running ads manager on each press and do nothing
 * without one. Two handlers go through the manager's own choice of ad; the other two call an
 * adapter directly and so skip that choice.
 */
#include "ads/publitest_scene.h"

#include "ads/admob_universal.h"
#include "ads/fyber_zeph.h"
#include "ads/manager_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

void publitestScene::Awake() {
  if (!engine().app().isDevelopmentBuild()) gameObject()->SetActive(false);
}

void publitestScene::showAd() {
  if (Manager_Ads* ads = Manager_Ads::instance()) ads->ShowAd();
}

void publitestScene::showHeyZapAd() {
  Manager_Ads* ads = Manager_Ads::instance();
  if (Fyber_Zeph* fyber = ads ? ads->Fyber.Get() : nullptr) fyber->ShowAdVideo();
}

void publitestScene::showAdmobAd() {
  Manager_Ads* ads = Manager_Ads::instance();
  if (Admob_Universal* admob = ads ? ads->Admob.Get() : nullptr) admob->ShowIntersitialAd();
}

void publitestScene::showVideoReward() {
  Manager_Ads* ads = Manager_Ads::instance();
  // False means no video was started, so this log line is the only feedback.
  if (ads && !ads->ShowVideoReward()) engine::Log::Info("publitestScene: no rewarded video available");
}

void publitestScene::TogglePanel() {
  engine::Transform& t = transform();
  // Only direct children are searched, and activeSelf ignores whether the parents are active.
  for (engine::Transform* child : t.children())
    if (child->gameObject()->name() == "PnPublitest") child->gameObject()->SetActive(!child->gameObject()->activeSelf());
}

}  // namespace tarmac
