#pragma once
#include <functional>
#include <string>

#include "platform/core/event.h"

namespace engine {

// Services of the running application. Link opening is delegated to an opener the
// platform backend installs (desktop: xdg-open without a shell; phone: the OS).
class Application {
 public:
  using LinkOpener = std::function<bool(const std::string& url)>;

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool isQuitting() const { return isQuitting_; }
  void SetQuitting() { isQuitting_ = true; }

  // Only http, https and market links are opened; anything else is refused and logged.
  bool OpenURL(const std::string& url);
  static bool IsAllowedLink(const std::string& url);
  void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
  const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }

  bool isDevelopmentBuild() const { return developmentBuild_; }
  void SetDevelopmentBuild(bool dev) { developmentBuild_ = dev; }

  // Screen sleep time-out in seconds; NEVER_SLEEP keeps the screen on.
  static constexpr int NEVER_SLEEP = -1;
  static constexpr int SYSTEM_SETTING = -2;
  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int t) { sleepTimeout_ = t; }

  // Where the game keeps its settings database and other per-user files.
  const std::string& persistentDataPath() const { return dataPath_; }
  void SetPersistentDataPath(std::string p) { dataPath_ = std::move(p); }

  // "Android" on phones, "Desktop" here.
  const std::string& platform() const { return platform_; }
  void SetPlatform(std::string p) { platform_ = std::move(p); }

  bool hasFocus() const { return focus_; }
  bool isPaused() const { return paused_; }
  // Raised by the backend; the engine forwards them to every component.
  void SetFocus(bool focus);
  void SetPaused(bool paused);
  Event<bool> focusChanged;
  Event<bool> pauseChanged;
  // The system is short of memory (a phone's low-memory warning): caches let go of what
  // nothing uses; nothing the player has is dropped.
  void ReportLowMemory();
  int lowMemoryReports() const { return lowMemoryReports_; }
  Event<> lowMemory;

 private:
  bool quitRequested_ = false;
  bool isQuitting_ = false;
  bool developmentBuild_ = false;
  bool focus_ = true;
  bool paused_ = false;
  int sleepTimeout_ = SYSTEM_SETTING;
  int lowMemoryReports_ = 0;
  std::string dataPath_ = ".";
  std::string platform_ = "Desktop";
  std::string lastOpenedUrl_;
  LinkOpener opener_;
};

}  // namespace engine
