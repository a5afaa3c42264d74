#pragma once
// A log for fuzz targets: drops lines, but every line must say something, and with
// `mostBytes` none may be longer (a reader that writes outside input into its lines cuts it).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Log.h"

// Room for a line that names a file and a few values cut at their usual length.
inline constexpr std::size_t kMostLogLineBytes = 1000;

class FuzzLog : public ILog {
 public:
  explicit FuzzLog(std::size_t mostBytes = SIZE_MAX) : mostBytes_(mostBytes) {}
  void Write(LogLevel, std::string_view line) override {
    if (line.empty()) {
      std::fprintf(stderr, "fuzz: an empty log line\n");
      std::abort();
    }
    if (line.size() > mostBytes_) {
      std::fprintf(stderr, "fuzz: a log line of %zu bytes: %.120s...\n", line.size(), line.data());
      std::abort();
    }
  }

 private:
  std::size_t mostBytes_;
};
