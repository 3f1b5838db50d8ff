#pragma once
#include <vector>

#include "game_base/game_info.h"
#include "game_base/title_settings_loader.h"

namespace tarmac {

// The table of all titles built from this code, one GameInfo row per title; row n is
// title n and drives car n. Reference data: the running game reads its own title's
// TitleSettings instead.
class MultigameResources {
 public:
  static std::vector<GameInfo> gamesArray;

  // Fills gamesArray with every title's row. When any profile is missing or broken the
  // table is left empty and false is returned (the loader has logged which one and why).
  static bool InitializeArray(const TitleSettingsLoader& loader = TitleSettingsLoader());
};

}  // namespace tarmac
