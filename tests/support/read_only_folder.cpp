/*
 * Runs a test body in a forked child for which one folder is read-only, and returns the child's
 * exit status, or nullopt where that cannot be arranged. Root is not stopped by permission bits,
 * so it gets a read-only mount in a private namespace; other users get a chmod.
 */
#include "support/read_only_folder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace engine::testing {

namespace {

// O_EXCL makes a leftover probe file count as not writable.
bool CanCreateIn(const std::filesystem::path& dir) {
  const std::filesystem::path probe = dir / ".probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// In the child: true once `dir` cannot be written.
bool MakeReadOnly(const std::filesystem::path& dir) {
  if (::geteuid() != 0) return ::chmod(dir.c_str(), 0500) == 0 && !CanCreateIn(dir);
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Private, so that nothing done here reaches the parent's mounts.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  // The folder must be a mount of its own before the remount can make it read-only.
  if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return false;
  return !CanCreateIn(dir);
}

}  // namespace

std::optional<int> RunWithReadOnlyFolder(const std::filesystem::path& dir, const std::function<int()>& body) {
  // Otherwise the child would inherit buffered output and print it a second time.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    int code = MakeReadOnly(dir) ? body() : READ_ONLY_UNAVAILABLE;
    // _exit does not flush stdio.
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The child's chmod changed the real folder, while its mounts vanish with its namespace.
  if (::geteuid() != 0) ::chmod(dir.c_str(), 0700);
  if (!WIFEXITED(status)) return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  const int code = WEXITSTATUS(status);
  if (code == READ_ONLY_UNAVAILABLE) return std::nullopt;
  return code;
}

}  // namespace engine::testing
