#pragma once
#include <string>

#include "platform/core/component.h"

namespace tarmac {

// The title's store identity and tracker settings. Copied from the running title's
// profile when it wakes, so the start scene names no per-title value.
class Config_Analytics : public engine::Component {
 public:
  std::string productName;
  std::string bundleIdentifier;
  std::string bundleVersion;
  std::string androidTrackingCode;
  std::string iOSTrackingCode;
  std::string otherTrackingCode;
  int dispatchPeriod = 5;     // seconds
  int sampleFrequency = 100;  // percent
  int sessionTimeout = 1800;  // seconds
  bool anonymizeIP = false;
  bool uncaughtExceptionReporting = false;
  bool sendLaunchEvent = false;
  bool dryRun = false;

  void Awake() override;
};

}  // namespace tarmac
