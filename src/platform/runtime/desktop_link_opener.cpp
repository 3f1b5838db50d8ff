/*
 * Checks a link against the allow-list, rewrites store links to their web form and starts the
 * desktop's opener as a child process, which a detached thread waits for.
 */
#include "platform/runtime/desktop_link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/application.h"
#include "platform/core/log.h"

extern char** environ;

namespace engine {

std::string DesktopLinkOpener::DesktopUrl(const std::string& url) {
  constexpr const char MARKET[] = "market://";
  if (url.rfind(MARKET, 0) != 0) return url;
  // sizeof counts the terminating zero, so 10 - 1 = 9 characters go and "details?id=X" is what
  // remains.
  return STORE_WEB_PAGE + url.substr(sizeof MARKET - 1);
}

bool DesktopLinkOpener::Open(const std::string& url) {
  if (!Application::IsAllowedLink(url)) {
    Log::Warning("Refused to open link (only http, https and market links are opened)");
    return false;
  }
  const std::string link = DesktopUrl(url);
  std::string program = OPENER;
  char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
  pid_t pid = 0;
  // Failure comes back as the return value, not in errno, so rc is what strerror gets.
  const int rc = ::posix_spawnp(&pid, OPENER, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Warning(std::string("Cannot open link: ") + OPENER + " could not be started (" + std::strerror(rc) + ")");
    return false;
  }
  // The opener returns at once or after the browser is up; reaped off the main thread.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait; without the retry the child could stay a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  Log::Info("Opened link: " + link);
  return true;
}

}  // namespace engine
