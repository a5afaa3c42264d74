/*
 * Passes each log line to the one virtual Write, so a sink implements only that and gets the level
 * from Info, Warning or Error.
 */
#pragma once
// The log: information, warning and error lines.

#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

class ILog {
 public:
  virtual ~ILog() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }
};
