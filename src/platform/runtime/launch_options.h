#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct ScreenshotRequest {
  double atSeconds;  // real (unscaled) time since start
  std::string file;
};

// What the command line asked for. Parse errors come back as text, never as a throw.
struct LaunchOptions {
  bool headless = false;   // no window, no GL, no audio device
  bool offscreen = false;  // GL without a window (SDL's offscreen driver)
  bool demo = false;       // a scripted demo drive when there is no display
  bool dev = false;        // development build
  bool fullscreen = false;
  bool help = false;
  bool quiet = false;      // information messages off the console
  bool gles = false;       // the OpenGL ES 3.0 context a phone has, on desktop too
  bool listNotifications = false;  // print the scheduled notifications and quit
  int width = 1280;
  int height = 720;
  long frames = -1;        // stop after this many frames (-1: no limit)
  double seconds = -1;     // stop after this much real time (-1: no limit)
  int title = 0;           // title profile number
  double fps = 60;         // frames a second at most in a window (0: as fast as it can)
  std::string script;
  std::string dataDir;
  std::string assetDir;    // empty: the build's asset folder (a phone unpacks its own)
  std::vector<ScreenshotRequest> screenshots;
  std::vector<std::string> endpoints;  // "NAME=URL" of the online services, in order given
  // The stand-in ad networks' settings from --ads-* (name, value), applied over the
  // data folder's ad_networks.json.
  std::vector<std::pair<std::string, std::string>> adNetworkSettings;

  static std::string Usage();
  // Returns the error text, empty on success.
  static std::string Parse(int argc, char** argv, LaunchOptions& out);
};

}  // namespace engine
