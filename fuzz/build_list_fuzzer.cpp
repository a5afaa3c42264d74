// libFuzzer target for build.json: any text gives a list (maybe empty) of named scene files.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzLog.h"
#include "engine/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLog log;
  const auto build = scene_loader::ReadBuildList(
      std::string(reinterpret_cast<const char*>(data), size), "build.json", log);
  (void)build;
  return 0;
}
