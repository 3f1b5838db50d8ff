// The game in a real window, as a player starts it: how much of one core the still
// screens use (the consent screen, the main menu while its car turns and after it rests),
// read from /proc/PID/stat, and how long from starting the process to the first frame on
// screen (a preloaded probe notes SDL's buffer swaps). Runs any build's executable, so the
// same run can measure two builds side by side. Needs a display:
//
//   xvfb-run -s "-screen 0 1280x720x24" build/bench/runtime/bench_idle_window
//       [--exe build/tarmac] [--exe OTHER/tarmac] [--seconds 10] [--menu-rest 50]
//
// The game runs with LP_NUM_THREADS=2 (two raster threads, closer to a phone) at 1280x720.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// User plus system CPU seconds of every thread of the process (fields 14 and 15).
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Run {
  pid_t pid = -1;
  double startedAt = 0;  // monotonic, just before the process was made
  fs::path out, swaps;
};

Run Start(const std::string& exe, const fs::path& dir, const std::vector<std::string>& extra) {
  Run r;
  r.out = dir / "stdout.txt";
  r.swaps = dir / "swaps.txt";
  fs::remove(r.swaps);
  std::vector<std::string> args = {exe, "--data-dir", (dir / "data").string(), "--width", "1280", "--height", "720"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::fflush(stdout);  // the child must not write our buffered lines again
  r.startedAt = MonotonicSeconds();
  r.pid = fork();
  if (r.pid == 0) {
    setenv("LP_NUM_THREADS", "2", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LD_PRELOAD", TARMAC_SWAP_PROBE, 1);
    setenv("TARMAC_SWAP_PROBE_OUT", r.swaps.c_str(), 1);
    if (std::FILE* f = std::freopen(r.out.c_str(), "w", stdout)) (void)f;
    if (std::FILE* f = std::freopen((dir / "stderr.txt").c_str(), "w", stderr)) (void)f;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return r;
}

int Finish(const Run& r) {
  int status = 0;
  waitpid(r.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Percent of one core over `seconds`, starting now.
double CpuPercent(pid_t pid, double seconds) {
  const double c0 = CpuSeconds(pid), t0 = MonotonicSeconds();
  SleepSeconds(seconds);
  const double c1 = CpuSeconds(pid), t1 = MonotonicSeconds();
  return 100.0 * (c1 - c0) / (t1 - t0);
}

std::vector<double> Swaps(const Run& r) {
  std::vector<double> at;
  std::ifstream in(r.swaps);
  for (double t; in >> t;) at.push_back(t - r.startedAt);
  return at;
}

// The runner's frame-time line, when the build prints one.
std::string FrameLine(const Run& r) {
  std::ifstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (line.find("frame p50") != std::string::npos) return line;
  return "(no frame statistics in this build)";
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p) << text;
}

void Measure(const std::string& exe, double seconds, double menuRest) {
  const fs::path dir = fs::temp_directory_path() / ("bench_idle_window_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::printf("%s\n", exe.c_str());

  // The consent screen of a first start.
  const double settle = 3.0;
  Run consent = Start(exe, dir, {"--seconds", std::to_string(settle + seconds + 0.5)});
  SleepSeconds(settle);
  const double consentCpu = CpuPercent(consent.pid, seconds);
  Finish(consent);
  const std::vector<double> swaps = Swaps(consent);
  if (swaps.empty()) std::printf("  first frame on screen   - (no swap noted)");
  else std::printf("  first frame on screen   %.3f s after the process was started", swaps[0]);
  if (swaps.size() > 1) std::printf(" (next %.3f s)", swaps[1]);
  std::printf("\n  consent screen          %5.1f %% of one core\n", consentCpu);
  std::printf("    %s\n", FrameLine(consent).c_str());

  // Accept once; later starts go straight to the main menu.
  WriteFile(dir / "accept.txt", "1.5 click BtAccept\n3.5 quit\n");
  Finish(Start(exe, dir, {"--script", (dir / "accept.txt").string(), "--seconds", "10"}));
  const double turning = 5.0;
  Run menu = Start(exe, dir, {"--seconds", std::to_string(menuRest + seconds + 0.5)});
  SleepSeconds(turning);
  const double turningCpu = CpuPercent(menu.pid, seconds);
  SleepSeconds(std::max(0.0, menuRest - turning - seconds));
  const double restCpu = CpuPercent(menu.pid, seconds);
  Finish(menu);
  std::printf("  main menu, car turning  %5.1f %% of one core\n", turningCpu);
  std::printf("  main menu, car at rest  %5.1f %% of one core\n", restCpu);
  std::printf("    %s\n", FrameLine(menu).c_str());
  fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> exes;
  double seconds = 10, menuRest = 50;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--exe" && i + 1 < argc) exes.push_back(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (a == "--menu-rest" && i + 1 < argc) menuRest = std::atof(argv[++i]);
    else {
      std::fprintf(stderr, "usage: bench_idle_window [--exe TARMAC]... [--seconds N] [--menu-rest S]\n");
      return 2;
    }
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_idle_window needs a display: xvfb-run -s \"-screen 0 1280x720x24\" %s\n", argv[0]);
    return 2;
  }
  if (exes.empty()) exes.push_back(TARMAC_EXECUTABLE);
  signal(SIGPIPE, SIG_IGN);
  std::printf("still screens in a 1280x720 window, LP_NUM_THREADS=2, %.0f s each\n", seconds);
  for (const std::string& exe : exes) Measure(exe, seconds, menuRest);
  return 0;
}
