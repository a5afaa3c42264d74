// libFuzzer target for input scripts: any text is either a script of commands in time order,
// or refused with the line that is wrong.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto script = ParseScript(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  double last = 0;
  for (const ScriptCommand& c : script->commands) {
    if (!std::isfinite(c.time) || c.time < last) std::abort();
    if (c.kind == ScriptCommand::Kind::Screenshot && !IsPlainName(c.text)) std::abort();
    last = c.time;
  }
  return 0;
}
