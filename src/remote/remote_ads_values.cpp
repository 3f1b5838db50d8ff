/*
 * Copies remote ads values into Data_Ads field by field, so one rejected number keeps its old
 * value while the rest still take effect. Zero is accepted for delays and counts.
 */
#include "remote/remote_ads_values.h"

#include <cmath>

#include "ads/data_ads.h"
#include "platform/core/log.h"

namespace tarmac {

namespace {

void SetDelay(float& field, float value, const char* name) {
  // NaN < 0 is false, so the sign test alone would let NaN through; isfinite stops it and
  // infinity.
  if (!std::isfinite(value) || value < 0.0f) {
    engine::Log::Warning(std::string("Remote ads value ") + name + " ignored: must be a finite number of seconds >= 0");
    return;
  }
  field = value;
}

void SetCount(int& field, int value, const char* name) {
  if (value < 0) {
    engine::Log::Warning(std::string("Remote ads value ") + name + " ignored: must not be negative");
    return;
  }
  field = value;
}

}  // namespace

void RemoteAdsValues::Apply(Data_Ads& data, const RemoteAdsValues& v) {
  SetDelay(data.regularAdsDelay, v.regularAdsDelay, "delay_regular_ads");
  SetDelay(data.actionPhaseDelay, v.actionPhaseDelay, "delay_action_phase_ads");
  SetCount(data.mediationConsecutiveAds, v.mediationConsecutiveAds, "mediation_consecutive_ads");
  SetCount(data.admobConsecutiveAds, v.admobConsecutiveAds, "admob_consecutive_ads");
  data.mediationIsFirst = v.mediationIsFirst;
}

}  // namespace tarmac
