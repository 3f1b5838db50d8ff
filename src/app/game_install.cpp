#include "app/game_install.h"

namespace tarmac {

void InstallGame(engine::Engine& engine, const engine::LaunchOptions& options) {
  (void)engine;
  (void)options;
}

std::string DemoScript() {
  return "# accept the terms, pick free driving, drive\n"
         "1.0 log demo start\n";
}

}  // namespace tarmac
