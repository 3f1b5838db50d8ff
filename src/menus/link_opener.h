#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace tarmac {

// Opens a store or web link through the platform (http, https and market links only).
// A link that is refused is logged once, with control characters shown as '?' so that a
// link from outside cannot forge log lines.
class LinkOpener {
 public:
  static bool Open(engine::Engine& engine, const std::string& link, const char* what);
  static std::string Printable(const std::string& text);
};

}  // namespace tarmac
