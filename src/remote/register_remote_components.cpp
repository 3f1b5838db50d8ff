#include "remote/register_remote_components.h"

#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "remote/config_analytics.h"
#include "remote/manager_analytics.h"
#include "remote/manager_remote_configuration.h"

namespace tarmac {

void RegisterRemoteComponents(engine::ComponentRegistry& r) {
  r.Register<Manager_RemoteConfiguration>("Manager_RemoteConfiguration");
  r.Register<Manager_Analytics>("Manager_Analytics");
  r.Register<Config_Analytics>("Config_Analytics")
      .Field("productName", &Config_Analytics::productName)
      .Field("bundleIdentifier", &Config_Analytics::bundleIdentifier)
      .Field("bundleVersion", &Config_Analytics::bundleVersion)
      .Field("androidTrackingCode", &Config_Analytics::androidTrackingCode)
      .Field("iOSTrackingCode", &Config_Analytics::iOSTrackingCode)
      .Field("otherTrackingCode", &Config_Analytics::otherTrackingCode)
      .Field("dispatchPeriod", &Config_Analytics::dispatchPeriod)
      .Field("sampleFrequency", &Config_Analytics::sampleFrequency)
      .Field("sessionTimeout", &Config_Analytics::sessionTimeout)
      .Field("anonymizeIP", &Config_Analytics::anonymizeIP)
      .Field("uncaughtExceptionReporting", &Config_Analytics::uncaughtExceptionReporting)
      .Field("sendLaunchEvent", &Config_Analytics::sendLaunchEvent)
      .Field("dryRun", &Config_Analytics::dryRun);
}

}  // namespace tarmac
