#pragma once
// A log for fuzz targets: drops lines, but every line must say something.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Log.h"

class FuzzLog : public ILog {
 public:
  void Write(LogLevel, std::string_view line) override {
    if (line.empty()) {
      std::fprintf(stderr, "fuzz: an empty log line\n");
      std::abort();
    }
  }
};
