#pragma once
#include <string>

namespace tarmac {

// The remotely configured cross-promotion pop-up, as the last parsed document set it.
struct FirebaseData {
  std::string crosspromo_link;
  int crosspromo_image_id = 0;
  std::string crosspromo_description;
  bool crosspromo_enabled = false;
  bool crosspromo_constantly_show = false;
};

}  // namespace tarmac
