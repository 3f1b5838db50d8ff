/*
 * Keeps a descriptor on the "-shm" file and compares successive reads of its header. The open is
 * tried once, until Reset allows another try; the saved bytes count only while known_ is set.
 */
#include "platform/storage/wal_index_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace engine {

WalIndexWatch::WalIndexWatch(std::filesystem::path databaseFile) : shmPath_(std::move(databaseFile)) {
  shmPath_ += "-shm";
}

WalIndexWatch::~WalIndexWatch() { Reset(); }

void WalIndexWatch::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  tried_ = false;
  known_ = false;
}

bool WalIndexWatch::Unchanged() {
  if (fd_ < 0 && !tried_) {
    // Once per connection: a file without a WAL has no shared memory to look at.
    tried_ = true;
    fd_ = ::open(shmPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd_ < 0) return false;
  std::array<char, HEADER_BYTES> now{};
  // A short read drops the reference, so the next full read answers false too.
  if (::pread(fd_, now.data(), now.size(), 0) != static_cast<ssize_t>(now.size())) {
    known_ = false;
    return false;
  }
  const bool same = known_ && std::equal(now.begin(), now.end(), last_.begin());
  last_ = now;
  known_ = true;
  return same;
}

}  // namespace engine
