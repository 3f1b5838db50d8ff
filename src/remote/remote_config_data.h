#pragma once
#include <string>
#include <vector>

namespace tarmac {

// One element of the remote document's "simu_configure_info" array: every value is text,
// a missing key (or a value that is not text) leaves its field empty.
struct SimusConfig {
  std::string promo_menu;
  std::string promo_pause;
  std::string delay_regular_ads;
  std::string delay_action_phase_ads;
  std::string mediation_consecutive_ads;
  std::string admob_consecutive_ads;
  std::string mediation_is_first;
  std::string crosspromo_description;
  std::string crosspromo_link;
  std::string crosspromo_enabled;
  std::string crosspromo_constantly_show;
  std::string crosspromo_image_id;
};

// The remote document: {"simu_configure_info": [SimusConfig, ...]}; only the first element is used.
struct RemoteConfigData {
  std::vector<SimusConfig> simu_configure_info;

  // False (with the reason, and the record left empty) when the text is not valid JSON.
  static bool FromJson(const std::string& text, RemoteConfigData& out, std::string& why);
};

}  // namespace tarmac
