#pragma once

namespace tarmac {

// The fixed values of the weekly reminder.
class Config_LocalNotifications {
 public:
  static constexpr const char* REWARD_READY_TITLE_KEY = "rewardIsReady";
  static constexpr int REWARD_READY_DELAY = 10080;  // minutes: one week
  static constexpr int REWARD_READY_DELAY_DEV = 1;  // minutes, in a development build
  static constexpr const char* SMALL_ICON = "small_icon";
  static constexpr const char* LARGE_ICON = "large_icon";
  static constexpr const char* CHANNEL_ID = "channel_id";
  static constexpr const char* CHANNEL_NAME = "Default Channel";
  static constexpr const char* CHANNEL_DESCRIPTION = "Generic notifications";
};

}  // namespace tarmac
