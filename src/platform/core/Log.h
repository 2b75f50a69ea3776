#pragma once
// The engine log: message, warning and error lines with exact texts.
// Sinks receive every line; the console sink is installed at start-up and a
// LogCapture collects lines for tests.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

/// Text used for a level in console output ("message", "warning", "error").
std::string_view LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
};

/// Receives every log line. Sinks are called on the main thread, in the order they were added.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// The sink is not owned; it must be removed before it is destroyed.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  /// Turns the built-in console sink (standard output) on or off.
  static void SetConsoleEnabled(bool enabled);
};

/// While one exists, identical lines are written once, when the outermost scope ends, with the
/// number of times they came ("... (8 times)"): one load that meets the same fault for every car
/// says so once. Lines keep the order of their first occurrence.
class LogRepeatScope {
 public:
  LogRepeatScope();
  ~LogRepeatScope();
  LogRepeatScope(const LogRepeatScope&) = delete;
  LogRepeatScope& operator=(const LogRepeatScope&) = delete;
};

/// Collects log lines while it exists (tests read them back).
class LogCapture final : public LogSink {
 public:
  /// silenceConsole: while capturing, lines do not also go to the console.
  explicit LogCapture(bool silenceConsole = false);
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  /// True when a line with exactly this level and text was logged.
  bool Contains(LogLevel level, std::string_view text) const;
  /// Number of lines of one level.
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  bool silencedConsole_;
};

}  // namespace engine
