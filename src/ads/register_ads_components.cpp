#include "ads/register_ads_components.h"

#include "ads/config_ads.h"
#include "ads/data_ads.h"
#include "ads/manager_ads.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"

namespace tarmac {

void RegisterAdsComponents(engine::ComponentRegistry& r) {
  r.Register<Manager_Ads>("Manager_Ads");
  r.Register<Config_Ads>("Config_Ads");
  r.Register<Data_Ads>("Data_Ads");
}

}  // namespace tarmac
