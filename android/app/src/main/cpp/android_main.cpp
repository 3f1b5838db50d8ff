// The phone's entry: SDL's activity calls SDL_main (SDL_main.h renames main) on its own
// thread once the surface exists. No command line: the data folder is the app's internal
// storage, the assets are unpacked there on first start, and the window is the screen.
#include <SDL.h>

#include <string>

#include "app/game_install.h"
#include "asset_unpacker.h"
#include "phone_platform.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/runtime/game_runner.h"

namespace {

const char* const ASSET_LIST =
#include "asset_list.inc"
    ;

std::string DataFolder() {
#ifdef __ANDROID__
  if (const char* internal = SDL_AndroidGetInternalStoragePath()) return internal;
#endif
  char* pref = SDL_GetPrefPath("tarmac", "tarmac");
  std::string path = pref ? pref : "./tarmac-data/";
  SDL_free(pref);
  return path;
}

// Where the packaged assets are read from: the APK's asset root on the phone; the
// source tree's assets in a desktop build of this entry (the Android check's stand-in).
std::string AssetSource() {
#ifdef __ANDROID__
  return "";
#else
  return std::string(TARMAC_ASSET_DIR) + "/";
#endif
}

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
  const std::string data = DataFolder();
  const std::string assets = data + "/assets";
  AssetUnpacker unpacker(AssetUnpacker::SplitLines(ASSET_LIST), ASSET_LIST);
  if (unpacker.Unpack(AssetSource(), assets) < 0) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tarmac", "The game's files could not be unpacked.", nullptr);
    return 1;
  }
  engine::LaunchOptions options;
  options.dataDir = data;
  options.assetDir = assets;
  options.fullscreen = true;
  engine::GameHooks hooks;
  bool installed = true;
  hooks.install = [&](engine::Engine& engine, const engine::LaunchOptions& o) {
    engine.app().SetPlatform("Android");
    PhonePlatform::Install(engine);
    installed = tarmac::InstallGame(engine, o);
  };
  engine::GameRunner runner(std::move(options), std::move(hooks));
  const int code = runner.Run();
  return installed ? code : 1;
}
