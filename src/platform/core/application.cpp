/*
 * Filters links before they reach the installed opener, and turns changes of focus, pause and
 * memory pressure into events. The setters store the new value before raising, so a handler that
 * asks back sees it, and a repeated value raises nothing.
 */
#include "platform/core/application.h"

#include "platform/core/log.h"

namespace engine {

bool Application::IsAllowedLink(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("http://") || starts("https://") || starts("market://"))) return false;
  // Control characters never belong in a link we hand to another program.
  for (unsigned char ch : url)
    if (ch < 0x20 || ch == 0x7f) return false;
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsAllowedLink(url)) {
    Log::Warning("Refused to open link (only http, https and market links are opened): " + url);
    return false;
  }
  // Recorded for each allowed link, even if the opener then fails.
  lastOpenedUrl_ = url;
  if (!opener_) {
    Log::Info("Open link: " + url);
    return true;
  }
  return opener_(url);
}

void Application::SetFocus(bool focus) {
  if (focus_ == focus) return;
  focus_ = focus;
  focusChanged.Raise(focus);
}

void Application::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  pauseChanged.Raise(paused);
}

void Application::ReportLowMemory() {
  ++lowMemoryReports_;
  Log::Warning("The system is low on memory: releasing unused caches");
  lowMemory.Raise();
}

}  // namespace engine
