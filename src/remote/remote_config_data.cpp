/*
 * Turns the remote document into a RemoteConfigData record. Only malformed JSON or an
 * unrepresentable number makes it fail; a missing list or a field of the wrong type leaves
 * defaults behind. Values stay text here, with no conversion to numbers or flags.
 */
#include "remote/remote_config_data.h"

#include <nlohmann/json.hpp>

namespace tarmac {

namespace {
// Only strings are taken: "30" is copied, while a bare 30 leaves the field as it was.
void Read(const nlohmann::json& o, const char* key, std::string& field) {
  auto it = o.find(key);
  if (it != o.end() && it->is_string()) field = it->get<std::string>();
}
}  // namespace

bool RemoteConfigData::FromJson(const std::string& text, RemoteConfigData& out, std::string& why) {
  // Cleared first, so a failed parse leaves an empty record and not the previous one.
  out = {};
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    why = "ArgumentException: invalid JSON at byte " + std::to_string(e.byte);
    return false;
  } catch (const nlohmann::json::exception&) {
    why = "OverflowException: a number is out of range";  // "1e999": thrown even by a lenient parse
    return false;
  }
  if (!j.is_object()) return true;  // valid JSON without the array: an empty record
  auto list = j.find("simu_configure_info");
  if (list == j.end() || !list->is_array()) return true;
  for (const auto& e : *list) {
    SimusConfig c;
    if (e.is_object()) {
      Read(e, "promo_menu", c.promo_menu);
      Read(e, "promo_pause", c.promo_pause);
      Read(e, "delay_regular_ads", c.delay_regular_ads);
      Read(e, "delay_action_phase_ads", c.delay_action_phase_ads);
      Read(e, "mediation_consecutive_ads", c.mediation_consecutive_ads);
      Read(e, "admob_consecutive_ads", c.admob_consecutive_ads);
      Read(e, "mediation_is_first", c.mediation_is_first);
      Read(e, "crosspromo_description", c.crosspromo_description);
      Read(e, "crosspromo_link", c.crosspromo_link);
      Read(e, "crosspromo_enabled", c.crosspromo_enabled);
      Read(e, "crosspromo_constantly_show", c.crosspromo_constantly_show);
      Read(e, "crosspromo_image_id", c.crosspromo_image_id);
    }
    // An entry that is not an object is still added, with defaults, so positions match the JSON
    // array.
    out.simu_configure_info.push_back(std::move(c));
  }
  return true;
}

}  // namespace tarmac
