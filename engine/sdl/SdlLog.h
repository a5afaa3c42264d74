#pragma once
// The log through SDL's log, one priority per level, in the application category.

#include "platform/Log.h"

class SdlLog : public ILog {
 public:
  void Write(LogLevel level, std::string_view line) override;
};
