/*
 * Sends each log line to the console and then to the registered sinks, all through Log::Write and
 * one shared LogState. While a LogRepeatScope is open, Write holds lines back and counts
 * duplicates; the end of the outermost scope passes them through Write again. LogCapture is a sink
 * that registers itself for its own lifetime and can mute the console meanwhile.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {
namespace {

struct HeldLine {
  LogEntry entry;
  int count = 0;
};

struct LogState {
  std::vector<LogSink*> sinks;
  int repeatScopes = 0;
  std::vector<HeldLine> held;
  // A count rather than a flag, so the console stays silent until the last of several overlapping
  // captures ends.
  int consoleSilencers = 0;
  bool consoleEnabled = true;
};

LogState& State() {
  // Created on first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

void WriteConsole(const LogEntry& entry) {
  // Messages go to standard output, warnings and errors are marked so they stand out.
  if (entry.level == LogLevel::Message) {
    std::fprintf(stdout, "%s\n", entry.text.c_str());
  } else {
    std::fprintf(stdout, "[%s] %s\n", std::string(LogLevelName(entry.level)).c_str(), entry.text.c_str());
  }
  // Flushed after each line, so output already logged is not left in the buffer if the program
  // stops abruptly.
  std::fflush(stdout);
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return "message";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "message";
}

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  LogState& state = State();
  if (state.repeatScopes > 0) {
    for (HeldLine& line : state.held) {
      // The level is part of the identity: the same text as a warning and as an error stays two
      // lines.
      if (line.entry.level == level && line.entry.text == entry.text) {
        ++line.count;
        return;
      }
    }
    state.held.push_back({std::move(entry), 1});
    return;
  }
  if (state.consoleEnabled && state.consoleSilencers == 0) {
    WriteConsole(entry);
  }
  // Copy: a sink may add or remove sinks while it writes.
  const std::vector<LogSink*> sinks = state.sinks;
  for (LogSink* sink : sinks) {
    sink->Write(entry);
  }
}

LogRepeatScope::LogRepeatScope() { ++State().repeatScopes; }

LogRepeatScope::~LogRepeatScope() {
  LogState& state = State();
  // An inner scope only lowers the count; its lines remain held for the outer one.
  if (--state.repeatScopes > 0) {
    return;
  }
  std::vector<HeldLine> held;
  // Emptied before writing, so a sink that opens a repeat scope of its own starts with an empty
  // list. The scope count is already 0 here, which lets Write deliver the lines instead of holding
  // them again.
  held.swap(state.held);
  for (const HeldLine& line : held) {
    Log::Write(line.entry.level,
               line.count == 1 ? line.entry.text : line.entry.text + " (" + std::to_string(line.count) + " times)");
  }
}

void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Log::RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  // Removes every occurrence of the sink, and does nothing if it was not added.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture(bool silenceConsole) : silencedConsole_(silenceConsole) {
  if (silencedConsole_) {
    ++State().consoleSilencers;
  }
  Log::AddSink(this);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(this);
  if (silencedConsole_) {
    --State().consoleSilencers;
  }
}

void LogCapture::Write(const LogEntry& entry) { entries_.push_back(entry); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
