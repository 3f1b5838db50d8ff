#pragma once
#include <string>

namespace tarmac {

class Data_Ads;

// The ads values a remote document carries, written into Data_Ads in one place. A delay
// that is not finite or is negative, or a turn count below zero, is ignored with a warning
// and the value in force stays.
struct RemoteAdsValues {
  float regularAdsDelay;
  float actionPhaseDelay;
  int mediationConsecutiveAds;
  int admobConsecutiveAds;
  bool mediationIsFirst;

  static void Apply(Data_Ads& data, const RemoteAdsValues& values);
};

}  // namespace tarmac
