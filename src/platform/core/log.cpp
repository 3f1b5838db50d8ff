/*
 * Sends each message to stderr and to the registered sinks, with one mutex guarding the sink list
 * and console switches. Info, Warning and Error all pass through Write, which copies that state
 * under the lock and does its output after releasing it. LogCapture is a sink that stores entries
 * under a mutex of its own, for later counting.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <map>

#include "platform/core/game_object.h"

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, LogSink> sinks;
  int nextId = 1;
  bool console = true;
  bool quiet = false;
};
// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

void Log::Write(LogLevel level, std::string_view message, const GameObject* context) {
  // The name is copied, so the entry can still be read after the context object is gone.
  LogEntry e{level, std::string(message), context ? context->name() : std::string(), context};
  std::vector<LogSink> sinks;
  bool console, quiet;
  {
    // The lock covers only the copying. The mutex is not recursive, so a sink that logs or adds or
    // removes sinks would deadlock if it were called with the lock held.
    std::lock_guard lock(State().mutex);
    for (auto& [id, s] : State().sinks) sinks.push_back(s);
    console = State().console;
    quiet = State().quiet;
  }
  // The console switches affect stderr alone; sinks get every level, hidden information messages
  // included.
  if (console && !(quiet && level == LogLevel::Info)) {
    if (e.contextName.empty())
      std::fprintf(stderr, "[%s] %s\n", LevelName(level), e.message.c_str());
    else
      std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), e.message.c_str(), e.contextName.c_str());
  }
  for (auto& s : sinks) s(e);
}

void Log::Info(std::string_view m, const GameObject* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const GameObject* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const GameObject* c) { Write(LogLevel::Error, m, c); }

// Ids only grow and the map is ordered by id, so sinks run in the order they were added.
int Log::AddSink(LogSink sink) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().console = enabled;
}

void Log::SetConsoleQuiet(bool quiet) {
  std::lock_guard lock(State().mutex);
  State().quiet = quiet;
}

// The sink holds this object's address, which is why LogCapture cannot be copied and the
// destructor removes the sink.
LogCapture::LogCapture() {
  sinkId_ = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

// Returns a copy, so the caller can go through it while other threads keep logging.
std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<LogEntry> LogCapture::Entries(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<LogEntry> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e);
  return out;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& e : entries_) n += e.level == level;
  return n;
}

int LogCapture::CountExact(std::string_view message) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& e : entries_) n += e.message == message;
  return n;
}

// Counts entries, not occurrences: "hit hit" counts once for "hit". An empty part matches every
// entry.
int LogCapture::CountContaining(std::string_view part) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& e : entries_) n += e.message.find(part) != std::string::npos;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
