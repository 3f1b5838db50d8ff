#pragma once
#include <array>
#include <filesystem>

namespace engine {

// A lock-free first look at whether a WAL-mode SQLite file may have changed: every commit,
// by any connection, rewrites the wal-index header at the front of "<file>-shm" (its change
// counter, last frame and salts, stored twice). When the header reads the same as at the
// last look, nothing was committed in between; anything else (a new header, a torn read, no
// shared-memory file) answers "maybe", and the caller asks SQLite itself. That asking takes
// file locks, several system calls; this is one read of 96 bytes.
class WalIndexWatch {
 public:
  explicit WalIndexWatch(std::filesystem::path databaseFile);
  ~WalIndexWatch();
  WalIndexWatch(const WalIndexWatch&) = delete;
  WalIndexWatch& operator=(const WalIndexWatch&) = delete;

  // True only when the header is the same as at the previous look. Every look keeps what it
  // read as the next one's reference, so take it before asking SQLite, never after.
  bool Unchanged();
  // Forgets the file (the connection was closed): the next look opens it again.
  void Reset();

  static constexpr std::size_t HEADER_BYTES = 96;  // two copies of the 48-byte header

 private:
  std::filesystem::path shmPath_;
  int fd_ = -1;
  bool tried_ = false;
  bool known_ = false;
  std::array<char, HEADER_BYTES> last_{};
};

}  // namespace engine
