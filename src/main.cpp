// The `tarmac` executable: reads the command line, builds the engine with the
// backend the machine allows and runs the game from build index 0.
#include <cstdio>

#include "app/game_install.h"
#include "platform/runtime/game_runner.h"

int main(int argc, char** argv) {
  engine::LaunchOptions options;
  std::string error = engine::LaunchOptions::Parse(argc, argv, options);
  if (!error.empty()) {
    std::fprintf(stderr, "tarmac: %s\n%s", error.c_str(), engine::LaunchOptions::Usage().c_str());
    return 2;
  }
  engine::GameHooks hooks;
  // A title that cannot start (missing or broken profile) quits before the first frame.
  bool installed = true;
  hooks.install = [&installed](engine::Engine& engine, const engine::LaunchOptions& o) {
    installed = tarmac::InstallGame(engine, o);
  };
  hooks.demoScript = tarmac::DemoScript();
  engine::GameRunner runner(std::move(options), std::move(hooks));
  int code = runner.Run();
  return installed ? code : 1;
}
