/*
 * Checks and bounds advertising values before they replace the ones in force. The setters pass a
 * name for the log, the limits and the field to one of two helpers, one for delays in seconds and
 * one for turn counts. A refused value leaves the field untouched.
 */
#include "ads/data_ads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace tarmac {

namespace {

bool SetDelay(const char* name, double seconds, float lo, float hi, float& field) {
  // Refused before the clamp, because std::clamp would raise a negative delay to the minimum and
  // let NaN through.
  if (!std::isfinite(seconds) || seconds < 0) {
    engine::Log::Warning(std::string("Data_Ads: ") + name + " " + std::to_string(seconds) +
                         " ignored (not a delay); keeping " + std::to_string(field));
    return false;
  }
  // With limits of 1 and 600 seconds, 0 becomes 1 and 700 becomes 600.
  float clamped = static_cast<float>(std::clamp(seconds, static_cast<double>(lo), static_cast<double>(hi)));
  if (clamped != seconds)
    engine::Log::Warning(std::string("Data_Ads: ") + name + " " + std::to_string(seconds) + " clamped to " +
                         std::to_string(clamped));
  field = clamped;
  return true;
}

bool SetCount(const char* name, long count, int& field) {
  if (count < 0) {
    engine::Log::Warning(std::string("Data_Ads: ") + name + " " + std::to_string(count) + " ignored; keeping " +
                         std::to_string(field));
    return false;
  }
  // The minimum is taken as long, so a huge count is cut to 10 before it is narrowed to int. Zero
  // is accepted as it is.
  int clamped = static_cast<int>(std::min<long>(count, Data_Ads::MAX_CONSECUTIVE_ADS));
  if (clamped != count)
    engine::Log::Warning(std::string("Data_Ads: ") + name + " " + std::to_string(count) + " clamped to " +
                         std::to_string(clamped));
  field = clamped;
  return true;
}

}  // namespace

bool Data_Ads::SetRegularAdsDelay(double seconds) {
  return SetDelay("regularAdsDelay", seconds, MIN_REGULAR_ADS_DELAY, MAX_REGULAR_ADS_DELAY, regularAdsDelay);
}

bool Data_Ads::SetActionPhaseDelay(double seconds) {
  return SetDelay("actionPhaseDelay", seconds, MIN_ACTION_PHASE_DELAY, MAX_ACTION_PHASE_DELAY, actionPhaseDelay);
}

bool Data_Ads::SetMediationConsecutiveAds(long count) {
  return SetCount("mediationConsecutiveAds", count, mediationConsecutiveAds);
}

bool Data_Ads::SetAdmobConsecutiveAds(long count) { return SetCount("admobConsecutiveAds", count, admobConsecutiveAds); }

}  // namespace tarmac
