/*
 * Makes the ads components known to the engine by name, in two separate places. The registry
 * passed in receives the component types together with the fields that can be set by name. The UI
 * method table receives the test screen's button handlers, keyed by type and method name. The
 * strings are independent of the C++ identifiers, so renaming a member here leaves its string, and
 * whatever refers to it, unchanged.
 */
#include "ads/register_ads_components.h"

#include "ads/admob_universal.h"
#include "ads/ads_time_counter.h"
#include "ads/config_ads.h"
#include "ads/data_ads.h"
#include "ads/fyber_zeph.h"
#include "ads/iron_source_controller.h"
#include "ads/iron_source_interstitial.h"
#include "ads/iron_source_offerwall.h"
#include "ads/iron_source_video.h"
#include "ads/manager_ads.h"
#include "ads/publitest_scene.h"
#include "ads/stupid_banner_admob_patch.h"
#include "ads/ui_time_counter.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/ui/ui_callback.h"

namespace tarmac {

void RegisterAdsComponents(engine::ComponentRegistry& r) {
  r.Register<Manager_Ads>("Manager_Ads")
      .Field("ironSource", &Manager_Ads::ironSource)
      .Field("Admob", &Manager_Ads::Admob)
      .Field("Fyber", &Manager_Ads::Fyber)
      .Field("AdsTime", &Manager_Ads::AdsTime);
  // With no Field call, a type is registered by name alone and none of its members is exposed
  // here.
  r.Register<Config_Ads>("Config_Ads");
  r.Register<Data_Ads>("Data_Ads");
  r.Register<AdsTimeCounter>("AdsTimeCounter").Field("TimeBetweenAdsBanner", &AdsTimeCounter::TimeBetweenAdsBanner);
  r.Register<UI_TimeCounter>("UI_TimeCounter").Field("counterLabel", &UI_TimeCounter::counterLabel);
  r.Register<IronSource_Controller>("IronSource_Controller").Field("appKey", &IronSource_Controller::appKey);
  r.Register<IronSource_Interstitial>("IronSource_Interstitial");
  r.Register<IronSource_Video>("IronSource_Video");
  r.Register<IronSource_Offerwall>("IronSource_Offerwall");
  r.Register<Admob_Universal>("Admob_Universal")
      .Field("ADMOB_INTERSTITIAL_ID", &Admob_Universal::ADMOB_INTERSTITIAL_ID)
      .Field("ADMOB_BANNER_ID", &Admob_Universal::ADMOB_BANNER_ID);
  r.Register<StupidBannerAdmobPatch>("StupidBannerAdmobPatch")
      .Field("spBannerPatch", &StupidBannerAdmobPatch::spBannerPatch);
  r.Register<Fyber_Zeph>("Fyber_Zeph");
  r.Register<publitestScene>("publitestScene");
  // The table is reached through a static function, not through r, so calling this function for a
  // second registry registers the same handler names again. A new button handler needs its own
  // line here.
  engine::UIMethodTable::Register<publitestScene>("publitestScene", "showAd", &publitestScene::showAd);
  engine::UIMethodTable::Register<publitestScene>("publitestScene", "showHeyZapAd", &publitestScene::showHeyZapAd);
  engine::UIMethodTable::Register<publitestScene>("publitestScene", "showAdmobAd", &publitestScene::showAdmobAd);
  engine::UIMethodTable::Register<publitestScene>("publitestScene", "showVideoReward",
                                                  &publitestScene::showVideoReward);
  engine::UIMethodTable::Register<publitestScene>("publitestScene", "TogglePanel", &publitestScene::TogglePanel);
}

}  // namespace tarmac
