#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::net {

// Parses outside input without letting anything escape: the parser's no-exceptions mode
// still throws on a number too large for a double ("1e999"), so that is caught too.
// Anything that is not valid JSON gives a discarded value (is_discarded()).
inline nlohmann::json ParseJsonOrDiscard(std::string_view text) {
  try {
    return nlohmann::json::parse(text, nullptr, false);
  } catch (const nlohmann::json::exception&) {
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
}

}  // namespace engine::net
