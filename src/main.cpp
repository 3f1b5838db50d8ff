// The `tarmac` executable: reads the command line, builds the engine with the
// backend the machine allows and runs the game from build index 0.
#include <cstdio>

#include "app/game_install.h"
#include "platform/notifications/notification_service.h"
#include "platform/runtime/game_runner.h"

namespace {

// `tarmac --notifications`: what the desktop notification store holds, without starting
// the game.
int ListNotifications(const engine::LaunchOptions& options) {
  const std::string dir = options.dataDir.empty() ? engine::GameRunner::DefaultDataDir() : options.dataDir;
  engine::NotificationStore store(std::filesystem::path(dir) / engine::NotificationService::FILE_NAME);
  if (!store.Open()) return 1;
  const std::vector<std::string> lines = engine::NotificationService::Describe(store.All());
  if (lines.empty()) std::printf("no notifications in %s\n", store.path().c_str());
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::LaunchOptions options;
  std::string error = engine::LaunchOptions::Parse(argc, argv, options);
  if (!error.empty()) {
    std::fprintf(stderr, "tarmac: %s\n%s", error.c_str(), engine::LaunchOptions::Usage().c_str());
    return 2;
  }
  if (options.listNotifications) return ListNotifications(options);
  engine::GameHooks hooks;
  // A title that cannot start (missing or broken profile) quits before the first frame.
  bool installed = true;
  hooks.install = [&installed](engine::Engine& engine, const engine::LaunchOptions& o) {
    installed = tarmac::InstallGame(engine, o);
  };
  hooks.demoScript = tarmac::DemoScript();
  // The backdrop of the consent screen and the menus (#141b24): the window opens in it.
  hooks.firstFrameColor = engine::Color(0x14 / 255.0f, 0x1b / 255.0f, 0x24 / 255.0f, 1.0f);
  engine::GameRunner runner(std::move(options), std::move(hooks));
  int code = runner.Run();
  return installed ? code : 1;
}
