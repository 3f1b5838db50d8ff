/*
 * Maps layer names to indices and keeps one 32-bit row per layer whose bits say which layers it
 * collides with. Loading goes from file to text to JSON, then fills in names and clears bits for
 * ignored pairs. It writes over the current state without resetting it, so names and pairs not
 * mentioned stay as they were.
 */
#include "platform/core/layers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace engine {

Layers::Layers() {
  names_[0] = "Default";
  matrix_.fill(0xFFFFFFFFu);
}

// Unnamed slots are skipped, so an empty name gives -1. If two layers share a name, the lower
// index wins.
int Layers::NameToLayer(std::string_view name) const {
  for (int i = 0; i < COUNT; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const std::string empty;
  return (layer >= 0 && layer < COUNT) ? names_[layer] : empty;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t m = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
  return m;
}

bool Layers::Collides(int a, int b) const {
  // Also keeps the shift below within 0 to 31; shifting a 32-bit value further is undefined.
  if (a < 0 || a >= COUNT || b < 0 || b >= COUNT) return false;
  return (matrix_[a] >> b) & 1u;
}

// Writes both rows so that Collides(a, b) equals Collides(b, a). Turning off 8 and 0 clears bit 0
// of row 8 and bit 8 of row 0, which goes from 0xFFFFFFFF to 0xFFFFFEFF.
void Layers::SetCollides(int a, int b, bool collide) {
  if (a < 0 || a >= COUNT || b < 0 || b >= COUNT) return;
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
}

bool Layers::LoadFromFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("Layers file not found: " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadFromJsonText(ss.str(), path);
}

bool Layers::LoadFromJsonText(const std::string& text, const std::string& sourceName) {
  // With exceptions off, bad JSON comes back as a discarded value instead of a throw.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Layers file is not JSON: " + sourceName);
    return false;
  }
  // Names must be read before ignoreCollisions, which looks its layers up by name. A bad entry is
  // logged and skipped, and the load still returns true.
  if (auto it = doc.find("layers"); it != doc.end() && it->is_object()) {
    for (auto& [k, v] : it->items()) {
      int idx = -1;
      // stoi throws on a key that is not a number or is too large; idx then stays -1 and the entry
      // is rejected below.
      try {
        idx = std::stoi(k);
      } catch (...) {
      }
      if (idx < 0 || idx >= COUNT || !v.is_string()) {
        Log::Error("Layers file " + sourceName + ": bad layer entry " + k);
        continue;
      }
      names_[idx] = v.get<std::string>();
    }
  }
  if (auto it = doc.find("ignoreCollisions"); it != doc.end() && it->is_array()) {
    for (auto& pair : *it) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) continue;
      int a = NameToLayer(pair[0].get<std::string>());
      int b = NameToLayer(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        Log::Error("Layers file " + sourceName + ": unknown layer in ignoreCollisions");
        continue;
      }
      SetCollides(a, b, false);
    }
  }
  return true;
}

}  // namespace engine
