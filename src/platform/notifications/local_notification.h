#pragma once
#include <cstdint>
#include <string>

namespace engine {

// One notification handed to the device's service: shown by the system when its fire
// time comes, whether the game runs or not.
struct LocalNotification {
  std::int64_t id = 0;  // given by the service when it is sent
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::string channelId;
  std::int64_t fireTime = 0;  // seconds since the epoch
  bool shown = false;         // already posted to the player
};

}  // namespace engine
