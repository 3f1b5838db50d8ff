/*
 * Turns the command line into a LaunchOptions value and holds the help text for it. Parse walks
 * the arguments from left to right, writes each accepted value into the caller's options and
 * returns a message at the first bad one, leaving the earlier ones set. Options that are not given
 * keep the value the caller passed in. A repeated option replaces the earlier value, except
 * endpoints, screenshots and ad network settings, which pile up in the order given. Whether
 * options make sense together is not checked here.
 */
#include "platform/runtime/launch_options.h"

#include <cstdlib>

#include "platform/ads/ad_network_settings.h"

namespace engine {

// The defaults and ranges quoted here are plain text, not read from the options, so a change to
// either has to be made in both places.
std::string LaunchOptions::Usage() {
  return "Usage: tarmac [options]\n"
         "  --headless            run without a window, GL or sound (as fast as it can)\n"
         "  --offscreen           render with GL but without a window (screenshots in CI)\n"
         "  --demo                play a scripted demo drive (what play.sh runs with no display)\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds\n"
         "  --script FILE         play timed input events from FILE (docs/scripted_input.md)\n"
         "  --screenshot T:FILE   write a PNG of the screen at time T (repeatable)\n"
         "  --data-dir DIR        keep settings in DIR (default: the user data directory)\n"
         "  --title N             use title profile N (assets/titles/)\n"
         "  --dev                 development build\n"
         "  --endpoint NAME=URL   address of an online service (repeatable): cognito, s3,\n"
         "                        remote-config, analytics; none set: nothing is sent\n"
         "  --width W --height H  window size (default 1280x720)\n"
         "  --fps N               in a window, draw at most N frames a second (default 60; 0: unpaced)\n"
         "  --fullscreen          fullscreen window\n"
         "  --gles                render with OpenGL ES 3.0, as on a phone (or TARMAC_GL=es)\n"
         "  --quiet               only warnings and errors on the console\n"
         "  --notifications       list the scheduled reminders (in --data-dir) and quit\n"
         "  --ads-fill R          stand-in ad networks: chance 0..1 that a load fills (default 1)\n"
         "  --ads-fail R          chance 0..1 that a load or show fails with an error (default 0)\n"
         "  --ads-latency A[:B]   seconds a load takes, drawn from A to B (default 0.3:1.5)\n"
         "  --ads-video S         rewarded video length in seconds (default 15, 3 with --dev)\n"
         "  --ads-close S         seconds before an interstitial can be closed (default 3)\n"
         "  --ads-seed N          seed of the networks' draws (default: random)\n"
         "                        (the same names without --ads- in DATA_DIR/ad_networks.json)\n"
         "  --help                this text\n";
}

namespace {
bool ToLong(const std::string& s, long& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The number must fill the whole word: "12x" stops at 'x' and fails. An empty word needs its own
  // test, because there the end pointer already sits on the terminator. On failure `out` is left
  // alone.
  if (s.empty() || *end) return false;
  out = v;
  return true;
}
bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end) return false;
  out = v;
  return true;
}
}  // namespace

std::string LaunchOptions::Parse(int argc, char** argv, LaunchOptions& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument by moving `i`, so the loop does not read it again as an option.
    // It is taken whatever it looks like: in "--frames -5" the -5 gets as far as the range check
    // and is refused there.
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    long n = 0;
    double d = 0;
    if (a == "--headless") o.headless = true;
    else if (a == "--offscreen") o.offscreen = true;
    else if (a == "--demo") o.demo = true;
    else if (a == "--dev") o.dev = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--quiet") o.quiet = true;
    else if (a == "--gles") o.gles = true;
    else if (a == "--notifications") o.listNotifications = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--frames") {
      // The order of the tests matters: `v` is filled before it is converted, and `n` is converted
      // before its range is checked.
      if (!next(v) || !ToLong(v, n) || n < 0) return "--frames needs a whole number";
      o.frames = n;
    } else if (a == "--seconds") {
      if (!next(v) || !ToDouble(v, d) || d < 0) return "--seconds needs a number of seconds";
      o.seconds = d;
    } else if (a == "--width" || a == "--height") {
      // Both ends are allowed, 64 and 16384, and the range keeps the cast to int exact.
      if (!next(v) || !ToLong(v, n) || n < 64 || n > 16384) return a + " needs a size in pixels";
      (a == "--width" ? o.width : o.height) = static_cast<int>(n);
    } else if (a == "--fps") {
      if (!next(v) || !ToDouble(v, d) || d < 0 || d > 1000) return "--fps needs a rate from 0 to 1000";
      o.fps = d;
    } else if (a == "--title") {
      if (!next(v) || !ToLong(v, n) || n < 0) return "--title needs a profile number";
      o.title = static_cast<int>(n);
    } else if (a == "--script") {
      if (!next(v)) return "--script needs a file";
      o.script = v;
    } else if (a == "--data-dir") {
      if (!next(v)) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--endpoint") {
      // An empty value already fails the search for '=', so front() and back() are not reached on
      // an empty string. The pair is stored whole, not split here.
      if (!next(v) || v.find('=') == std::string::npos || v.front() == '=' || v.back() == '=')
        return "--endpoint needs NAME=URL, for example s3=https://s3.eu-west-1.amazonaws.com";
      o.endpoints.push_back(v);
    } else if (a == "--screenshot") {
      if (!next(v)) return "--screenshot needs T:FILE";
      // The first colon divides time from file, so the name may hold colons itself: "2.5:a:b.png"
      // gives 2.5 and "a:b.png". An empty time or an empty name is refused.
      auto colon = v.find(':');
      if (colon == std::string::npos || !ToDouble(v.substr(0, colon), d) || colon + 1 >= v.size())
        return "--screenshot needs T:FILE, for example 2.5:shot.png";
      o.screenshots.push_back({d, v.substr(colon + 1)});
    } else if (a.rfind("--ads-", 0) == 0) {
      // Cuts the six characters of "--ads-", so "--ads-fill 0.5" becomes the setting "fill" with
      // the value "0.5".
      std::string name = a.substr(6);
      if (!next(v)) return a + " needs a value (see --help)";
      // The setting is tried on a throwaway object so that a bad name or value is reported at
      // launch; what is kept is the raw pair of texts.
      AdNetworkSettings check;
      if (std::string err = check.Set(name, v); !err.empty()) return a + ": " + err;
      o.adNetworkSettings.emplace_back(name, v);
    } else {
      return "unknown option " + a + " (see --help)";
    }
  }
  // Asking for help does not end the walk, so a bad argument after --help still returns its error.
  return {};
}

}  // namespace engine
