#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/local_notification.h"
#include "platform/notifications/notification_channel.h"

namespace SQLite {
class Database;
}

namespace engine {

// The desktop stand-in for the system's notification list: one SQLite file in the data
// folder, written as the settings are (WAL journal, synchronous=NORMAL: a write that has
// returned survives the process being killed). A file that is not a database or fails
// the quick check is moved aside to "<file>.corrupt" and started afresh; a folder that
// cannot be written leaves the store closed: every write then fails with one log line.
class NotificationStore {
 public:
  explicit NotificationStore(std::filesystem::path path);
  ~NotificationStore();
  NotificationStore(const NotificationStore&) = delete;
  NotificationStore& operator=(const NotificationStore&) = delete;

  // Opens the file, creating it when missing. False when no file can be used.
  bool Open();
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

  bool PutChannel(const NotificationChannel& channel);
  std::optional<NotificationChannel> Channel(const std::string& id);
  // The stored notification with its new id, or nullopt when it could not be written.
  std::optional<std::int64_t> Add(const LocalNotification& n);
  bool RemoveAll();
  bool MarkShown(std::int64_t id);
  // Every stored notification, by fire time.
  std::vector<LocalNotification> All();

 private:
  bool Connect();
  bool ConnectInMemory();
  bool Failed(const std::string& what, const std::exception& e);
  void MoveBrokenFileAside(const std::string& reason);

  std::filesystem::path path_;
  std::unique_ptr<SQLite::Database> db_;
  bool failing_ = false;  // a failure is logged once until a write succeeds again
};

}  // namespace engine
