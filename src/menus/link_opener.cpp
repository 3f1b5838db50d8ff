/*
 * Checks a link before handing it to the platform; an empty or refused link is logged and gives
 * false.
 */
#include "menus/link_opener.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tarmac {

std::string LinkOpener::Printable(const std::string& text) {
  std::string out = text;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be negative
  // there and all turn into '?'.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

bool LinkOpener::Open(engine::Engine& engine, const std::string& link, const char* what) {
  if (link.empty()) {
    engine::Log::Warning(std::string(what) + ": no link to open");
    return false;
  }
  if (!engine::Application::IsAllowedLink(link)) {
    engine::Log::Warning(std::string(what) + ": refused to open \"" + Printable(link) +
                         "\" (only http, https and market links without control characters are opened)");
    return false;
  }
  return engine.app().OpenURL(link);
}

}  // namespace tarmac
