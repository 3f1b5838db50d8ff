/*
 * Ties the names of the remote configuration and analytics components to their C++ types, and the
 * names of their registered fields to member pointers. The compiler checks the types and the
 * member pointers but not the strings, so a misspelt name still builds. A public member that is
 * not listed here, such as firebaseInitFail, stays unknown to the registry.
 */
#include "remote/register_remote_components.h"

#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_traits.h"
#include "remote/config_analytics.h"
#include "remote/manager_analytics.h"
#include "remote/manager_remote_configuration.h"
#include "platform/storage/scrambled_string_field.h"
#include "remote/car_mixer.h"
#include "remote/config_remote_configuration.h"
#include "remote/depot_info.h"
#include "remote/firebase_remote_config_manager.h"
#include "remote/truck_info.h"

namespace tarmac {

void RegisterRemoteComponents(engine::ComponentRegistry& r) {
  // Registered without fields: its two public flags are run state that Start resets.
  r.Register<Manager_RemoteConfiguration>("Manager_RemoteConfiguration");
  r.Register<Config_RemoteConfiguration>("Config_RemoteConfiguration")
      .Field("BUCKET_NAME", &Config_RemoteConfiguration::BUCKET_NAME);
  r.Register<DepotInfo>("DepotInfo")
      .Field("coche1", &DepotInfo::coche1)
      .Field("coche2", &DepotInfo::coche2)
      .Field("coche3", &DepotInfo::coche3)
      .Field("truck1", &DepotInfo::truck1);
  r.Register<CarMixer>("CarMixer").Field("piece", &CarMixer::piece, engine::FieldRange{-1, 64});
  r.Register<TruckInfo>("TruckInfo").Field("truckName", &TruckInfo::truckName);
  r.Register<FirebaseRemoteConfigManager>("FirebaseRemoteConfigManager")
      .Field("defaultEconomyJSON", &FirebaseRemoteConfigManager::defaultEconomyJSON);
  // No fields here either, as it finds its configuration through GetComponent; Config_Analytics
  // must therefore sit on the same object.
  r.Register<Manager_Analytics>("Manager_Analytics");
  // Three of these fields carry a FieldRange, dispatchPeriod, sampleFrequency and sessionTimeout;
  // the others are registered without limits.
  r.Register<Config_Analytics>("Config_Analytics")
      .Field("productName", &Config_Analytics::productName)
      .Field("bundleIdentifier", &Config_Analytics::bundleIdentifier)
      .Field("bundleVersion", &Config_Analytics::bundleVersion)
      .Field("androidTrackingCode", &Config_Analytics::androidTrackingCode)
      .Field("iOSTrackingCode", &Config_Analytics::iOSTrackingCode)
      .Field("otherTrackingCode", &Config_Analytics::otherTrackingCode)
      .Field("dispatchPeriod", &Config_Analytics::dispatchPeriod, engine::FieldRange{0, 86400})
      .Field("sampleFrequency", &Config_Analytics::sampleFrequency, engine::FieldRange{0, 100})
      .Field("sessionTimeout", &Config_Analytics::sessionTimeout, engine::FieldRange{0, 86400})
      .Field("anonymizeIP", &Config_Analytics::anonymizeIP)
      .Field("uncaughtExceptionReporting", &Config_Analytics::uncaughtExceptionReporting)
      .Field("sendLaunchEvent", &Config_Analytics::sendLaunchEvent)
      .Field("dryRun", &Config_Analytics::dryRun);
}

}  // namespace tarmac
