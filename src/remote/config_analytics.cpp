#include "remote/config_analytics.h"

#include "game_base/title_settings_service.h"
#include "platform/core/engine.h"

namespace tarmac {

void Config_Analytics::Awake() {
  const TitleSettings* title = TitleSettingsService::Find(engine());
  if (!title) return;  // no title chosen (component tests): keep what the scene set
  const TitleSettings::Analytics& a = title->analytics;
  productName = a.productName;
  bundleIdentifier = a.bundleIdentifier;
  bundleVersion = a.bundleVersion;
  androidTrackingCode = a.androidTrackingCode;
  iOSTrackingCode = a.iOSTrackingCode;
  otherTrackingCode = a.otherTrackingCode;
  dispatchPeriod = a.dispatchPeriod;
  sampleFrequency = a.sampleFrequency;
  sessionTimeout = a.sessionTimeout;
  anonymizeIP = a.anonymizeIP;
  uncaughtExceptionReporting = a.uncaughtExceptionReporting;
  sendLaunchEvent = a.sendLaunchEvent;
  dryRun = a.dryRun;
}

}  // namespace tarmac
