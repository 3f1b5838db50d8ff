#include "ads/register_ads_components.h"

#include "ads/manager_ads.h"
#include "platform/core/component_registry.h"

namespace tarmac {

void RegisterAdsComponents(engine::ComponentRegistry& r) { r.Register<Manager_Ads>("Manager_Ads"); }

}  // namespace tarmac
