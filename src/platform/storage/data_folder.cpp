/*
 * Tests a folder by making and removing an empty probe file in it, and turns a failure into a
 * false result and a log line with the reason.
 */
#include "platform/storage/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/core/log.h"
#include "platform/storage/preference_database.h"

namespace engine {

bool DataFolder::Prepare(const std::filesystem::path& dir) {
  const std::string why = WriteProblem(dir);
  if (why.empty()) return true;
  WarnOnce(dir, why);
  return false;
}

std::string DataFolder::WriteProblem(const std::filesystem::path& dir) {
  PreferenceDatabase::CreateFolder(dir);
  std::error_code ec;
  // A regular file at this path gives false with no error code, hence the second text.
  if (!std::filesystem::is_directory(dir, ec)) return ec ? ec.message() : "it is not a folder and cannot be made one";
  // Permissions alone do not tell: root ignores them, and a read-only mount honours none.
  static std::atomic<int> serial{0};
  // Process id and counter keep simultaneous probes apart, as O_EXCL fails on a taken name:
  // process 812 starts with ".write-check-812-0".
  const std::filesystem::path probe =
      dir / (".write-check-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

void DataFolder::WarnOnce(const std::filesystem::path& dir, const std::string& why) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> warned;
  std::lock_guard lock(mutex);
  // Normalised, "save/./a" and "save/a" are one entry and warn once.
  if (!warned.insert(dir.lexically_normal()).second) return;
  Log::Warning("The data folder " + dir.string() + " cannot be written (" + why +
               "); the settings in it are read, and changes are kept in memory only during this run");
}

}  // namespace engine
