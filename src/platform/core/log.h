#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;      // exactly as the game wrote it
  std::string contextName;  // name of the context object, empty when none
  const GameObject* context = nullptr;  // only valid while the object lives
};

using LogSink = std::function<void(const LogEntry&)>;

// The engine's log. Messages are kept byte for byte; sinks decide how to show them.
// Thread-safe: worker threads may log.
class Log {
 public:
  static void Info(std::string_view message, const GameObject* context = nullptr);
  static void Warning(std::string_view message, const GameObject* context = nullptr);
  static void Error(std::string_view message, const GameObject* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const GameObject* context = nullptr);

  // Returns an id for RemoveSink.
  static int AddSink(LogSink sink);
  static void RemoveSink(int id);

  // The console sink writes to stderr; on by default, tests and benchmarks turn it off.
  static void SetConsoleEnabled(bool enabled);
  // Hides information messages on the console (warnings and errors still show).
  static void SetConsoleQuiet(bool quiet);

  static const char* LevelName(LogLevel level);
};

// Collects every entry while alive: the tests' way to assert on the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<LogEntry> Entries(LogLevel level) const;
  int Count(LogLevel level) const;
  // Entries whose message is exactly `message`.
  int CountExact(std::string_view message) const;
  // Entries whose message contains `part`.
  int CountContaining(std::string_view part) const;
  bool Contains(std::string_view part) const { return CountContaining(part) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  int sinkId_;
};

}  // namespace engine
