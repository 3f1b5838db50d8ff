#pragma once
#include <string>

namespace tarmac {

// The remote-config service's values for the promotion pop-up, as it last delivered
// them. Until a record arrives they read as below: disabled, no text, picture 0.
struct CrossPromoRemoteValues {
  bool crosspromo_enabled = false;
  bool crosspromo_constantly_show = false;
  std::string crosspromo_description;
  int crosspromo_image_id = 0;
  std::string crosspromo_link;
};

}  // namespace tarmac
