/*
 * Builds the title table all or nothing: rows collect in a local vector that replaces gamesArray
 * only after the last title has loaded, and one failure empties even a table filled earlier.
 */
#include "remote/multigame_resources.h"

namespace tarmac {

std::vector<GameInfo> MultigameResources::gamesArray;

bool MultigameResources::InitializeArray(const TitleSettingsLoader& loader) {
  std::vector<GameInfo> rows;
  rows.reserve(TitleSettingsLoader::TITLE_COUNT);
  for (int n = 0; n < TitleSettingsLoader::TITLE_COUNT; ++n) {
    TitleSettingsLoader::Result result = loader.Load(n);
    if (!result.ok()) {
      gamesArray.clear();
      return false;
    }
    rows.push_back(result.settings->gameInfo);
  }
  gamesArray = std::move(rows);
  return true;
}

}  // namespace tarmac
