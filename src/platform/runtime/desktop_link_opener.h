#pragma once
#include <string>

namespace engine {

// Opens links on a desktop with the system's opener (xdg-open), started directly with
// posix_spawn: the link is one argument, never read by a shell. Store links (market://) open
// the store's web page. The application's allow-list (Application::IsAllowedLink) is checked
// again here, so the opener never sees anything else.
class DesktopLinkOpener {
 public:
  // True when the opener was started.
  static bool Open(const std::string& url);
  // The link as a desktop browser opens it: "market://details?id=X" becomes the store's page.
  static std::string DesktopUrl(const std::string& url);

  static constexpr const char* OPENER = "xdg-open";
  static constexpr const char* STORE_WEB_PAGE = "https://play.google.com/store/apps/";
};

}  // namespace engine
