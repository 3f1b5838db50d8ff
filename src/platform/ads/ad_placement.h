#pragma once
#include <string>

namespace engine {

// A rewarded-video placement: the reward it grants, with the text form logs append.
struct AdPlacement {
  std::string name = "DefaultRewardedVideo";
  std::string rewardName = "Virtual Item";
  int rewardAmount = 1;

  std::string ToString() const {
    return "placement " + name + ", reward " + std::to_string(rewardAmount) + " " + rewardName;
  }
};

}  // namespace engine
