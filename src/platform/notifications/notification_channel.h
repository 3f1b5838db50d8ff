#pragma once
#include <string>

namespace engine {

enum class NotificationImportance { Low = 2, Default = 3, High = 4 };

// A category of notifications the player can tune in the device's settings; every
// notification is sent on one.
struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
};

}  // namespace engine
