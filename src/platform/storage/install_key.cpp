/*
 * Loads a key file or makes one. LoadOrCreate reads first and goes on to RandomBytes and Create
 * only when the file was missing or had the wrong size; another read error ends the attempt, so a
 * key that may still be good is not replaced. The calls share no memory: the file system settles a
 * race, because Create links a finished temporary file into place and the loser reads the winner's
 * key.
 */
#include "platform/storage/install_key.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/storage/preference_database.h"

namespace engine {

namespace {

// A write may take only part of the data: after 20 of 32 bytes, data moves on by 20 and 12 remain.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Syncing the file covers its contents; the new name in the folder needs a sync of its own. A
// failure here is ignored, as the key is already in place.
void SyncDirectory(const std::filesystem::path& file) {
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<storage_crypto::Key> InstallKey::LoadExisting(const std::filesystem::path& file) {
  storage_crypto::Key key{};
  if (Read(file, key, false) != ReadStatus::Ok) return std::nullopt;
  return key;
}

InstallKey::ReadStatus InstallKey::Read(const std::filesystem::path& file, storage_crypto::Key& key, bool tighten) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // A symbolic link fails with ELOOP under O_NOFOLLOW and so counts as Error, not Missing.
  if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Error;
  // One byte more than a key: a longer file is as wrong as a shorter one.
  std::uint8_t buffer[storage_crypto::KEY_SIZE + 1];
  std::size_t got = 0;
  // Stops at end of file or a full buffer: with 32-byte keys, a 40-byte file stops at 33 and is
  // WrongSize.
  while (got < sizeof(buffer)) {
    const ssize_t n = ::read(fd, buffer + got, sizeof(buffer) - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return ReadStatus::Error;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (tighten) ::fchmod(fd, S_IRUSR | S_IWUSR);  // tighten a key file someone made readable to others
  ::close(fd);
  if (got != storage_crypto::KEY_SIZE) return ReadStatus::WrongSize;
  std::memcpy(key.data(), buffer, key.size());
  return ReadStatus::Ok;
}

int InstallKey::Create(const std::filesystem::path& file, const storage_crypto::Key& key) {
  // Written under a private name and linked into place, so a second game process starting at
  // the same moment either sees no key or the whole key, and never replaces the winner's.
  std::filesystem::path temp = file;
  // Same folder as the key, since a hard link cannot cross file systems. A leftover of this name
  // is removed first, or O_EXCL would fail.
  temp += ".tmp" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return errno;
  // Zero means success to the caller, so EIO fills in when a step fails without setting errno.
  int error = WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0 ? 0 : (errno ? errno : EIO);
  ::close(fd);
  if (error == 0 && ::link(temp.c_str(), file.c_str()) != 0) error = errno;
  ::unlink(temp.c_str());
  if (error == 0) SyncDirectory(file);
  return error;
}

std::optional<InstallKey::Result> InstallKey::LoadOrCreate(const std::filesystem::path& file,
                                                           const std::string& logName) {
  Result result;
  ReadStatus status = Read(file, result.key);
  if (status == ReadStatus::Ok) return result;
  if (status == ReadStatus::WrongSize) {
    const std::filesystem::path aside = PreferenceDatabase::FreeBackupName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    Log::Warning(logName + ": the key file " + file.string() + " is damaged; moved it to " +
                 aside.string() + " and made a new key, so the stored values read as defaults and are removed");
    result.origin = Origin::Replaced;
  } else if (status == ReadStatus::Missing) {
    // Provisional until Create succeeds; losing the race sets it back to Loaded.
    result.origin = Origin::Created;
  } else {
    Log::Warning(logName + ": cannot read the key file " + file.string() + " (" +
                 std::strerror(errno) + "); values are kept in memory only during this run");
    return std::nullopt;
  }

  if (!storage_crypto::RandomBytes(result.key)) {
    Log::Error(logName + ": no random source for a new key; values are kept in memory only");
    return std::nullopt;
  }
  const int error = Create(file, result.key);
  if (error == 0) return result;
  // Another process may have created the key between our read and our link: use theirs.
  if (error == EEXIST && Read(file, result.key) == ReadStatus::Ok) {
    result.origin = Origin::Loaded;
    return result;
  }
  Log::Warning(logName + ": cannot create the key file " + file.string() + " (" +
               std::strerror(error) + "); values are kept in memory only during this run");
  return std::nullopt;
}

}  // namespace engine
