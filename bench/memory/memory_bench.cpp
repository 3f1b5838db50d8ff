// The game's own memory at the main menu and in play in traffic mode, read from the
// running executable's /proc/PID/smaps.
//
//   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/bench/memory/bench_memory          (GL, no window)
//   xvfb-run -a -s '-screen 0 1280x720x24' env ALSOFT_DRIVERS=null build/bench/memory/bench_memory --window
//
// Each phase starts `tarmac` with a script (consent accepted; for play, traffic mode
// started from the menu and the car driven at full throttle), samples its memory at set
// moments of game time (the process stopped meanwhile) and prints the largest sample:
//  - RSS, the resident pages of the whole process;
//  - the software GL driver's file pages (libLLVM, the DRI/gallium driver and the
//    libraries only it loads): code the driver brings, the same for any program that
//    draws with it;
//  - the other file pages (the executable and the libraries it links);
//  - own: the rest, the anonymous pages (heap, mappings, stacks, shared memory), which is
//    what the targets are about.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sample {
  double rssKb = 0, driverKb = 0, anonKb = 0, otherFileKb = 0;
  // The game's own pages: what is left once the code pages of the driver and of the
  // shared libraries (the same for every program that links them) are taken out.
  double Own() const { return anonKb; }
};

// Libraries mapped only because the software GL driver was loaded.
bool IsGlDriverFile(const std::string& path) {
  static const char* const PARTS[] = {"libLLVM", "_dri.so", "libgallium", "libz3.so", "libEGL_mesa",
                                      "libGLX_mesa", "libglapi", "libdrm", "libxml2", "libicu",
                                      "libelf", "libsensors", "libedit", "libxcb-glx", "libxshmfence"};
  for (const char* p : PARTS)
    if (path.find(p) != std::string::npos) return true;
  return false;
}

Sample Read(pid_t pid) {
  Sample s;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, path;
  while (std::getline(in, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
      std::istringstream fields(line);
      std::string range, perms, offset, dev, inode;
      fields >> range >> perms >> offset >> dev >> inode;
      std::getline(fields, path);
      path.erase(0, path.find_first_not_of(' '));
      // Anonymous: no file, a [heap]/[stack] pseudo-name, or deleted shared memory.
      if (inode == "0" || path.rfind("/SYSV", 0) == 0) path.clear();
      continue;
    }
    if (line.rfind("Rss:", 0) != 0) continue;
    const double kb = std::atof(line.c_str() + 4);
    s.rssKb += kb;
    if (path.empty())
      s.anonKb += kb;
    else if (IsGlDriverFile(path))
      s.driverKb += kb;
    else
      s.otherFileKb += kb;
  }
  return s;
}

constexpr char SAMPLE_MARKER[] = "script: memory sample";

struct Phase {
  const char* name;
  const char* script;  // with a "log memory sample" line at each moment to sample
  double targetMiB;
};

Sample RunPhase(const std::string& exe, const Phase& phase, bool window) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarmac-bench-memory-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string scriptPath = (dir / "run.script").string();
  std::ofstream(scriptPath) << phase.script;
  const std::string dataDir = (dir / "data").string();
  std::vector<std::string> args = {exe, "--data-dir", dataDir, "--script", scriptPath};
  if (!window) args.insert(args.begin() + 1, "--offscreen");

  int out[2];
  if (pipe(out) != 0) return Sample{-1};
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  // The script logs a marker at each moment to sample; the game is stopped while its
  // pages are counted, so the figure belongs to that moment of game time.
  Sample worst;
  FILE* log = fdopen(out[0], "r");
  char line[4096];
  while (std::fgets(line, sizeof line, log)) {
    if (!std::strstr(line, SAMPLE_MARKER)) continue;
    kill(pid, SIGSTOP);
    int stopped = 0;
    waitpid(pid, &stopped, WUNTRACED);
    const Sample s = Read(pid);
    kill(pid, SIGCONT);
    if (s.Own() > worst.Own()) worst = s;
  }
  std::fclose(log);
  int status = 0;
  waitpid(pid, &status, 0);
  std::filesystem::remove_all(dir);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || worst.rssKb <= 0) {
    std::printf("  %s: tarmac ended with status %d after %s\n", phase.name, status,
                worst.rssKb > 0 ? "its samples" : "no sample");
    worst.rssKb = -1;
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  std::string exe = TARMAC_EXECUTABLE;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) window = true;
    else if (std::strcmp(argv[i], "--tarmac") == 0 && i + 1 < argc) exe = argv[++i];
  }
  if (!window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  static const Phase PHASES[] = {
      {"main menu",
       "0.5 click BtAccept\n3.0 log memory sample\n3.5 log memory sample\n4.0 log memory sample\n4.5 quit\n", 25},
      {"traffic play",
       "0.5 click BtAccept\n1.5 click BtDrive\n2.0 click BtTrafficMode\n7.0 keydown UpArrow\n"
       "9.0 log memory sample\n11.0 log memory sample\n13.0 log memory sample\n15.0 log memory sample\n"
       "15.0 keyup UpArrow\n16.0 quit\n",
       90},
  };
  std::printf("bench_memory: %s, %s (MiB, the largest own figure sampled in each phase)\n", exe.c_str(),
              window ? "real window" : "offscreen with GL");
  int failed = 0;
  for (const Phase& phase : PHASES) {
    const Sample s = RunPhase(exe, phase, window);
    if (s.rssKb < 0) {
      ++failed;
      continue;
    }
    constexpr double MIB = 1024.0;
    std::printf("  %-12s RSS %6.1f = GL driver files %5.1f + other files %5.1f + own %6.1f (target <= %.0f: %s)\n",
                phase.name, s.rssKb / MIB, s.driverKb / MIB, s.otherFileKb / MIB, s.Own() / MIB, phase.targetMiB,
                s.Own() / MIB <= phase.targetMiB ? "yes" : "no");
  }
  return failed ? 1 : 0;
}
