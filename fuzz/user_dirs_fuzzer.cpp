// libFuzzer target for the desktop's user-dirs.dirs and the pictures folder chosen from it: any
// text gives nothing or an absolute path with nothing a shell would expand in it, without
// crashing. Built and run by scripts/fuzz.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/PicturesFolder.h"

namespace {
bool Plain(const std::string& path) {
  return path.empty() || (path.front() == '/' && path.find_first_of("$`\\\"") == std::string::npos);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* home : {"/home/player", "/", ""})
    if (!Plain(PicturesEntryOfUserDirs(text, home))) std::abort();
  // The same text as the environment's value, with and without a home.
  for (const char* home : {"/home/player", ""}) {
    const PicturesFolder folder = ChoosePicturesFolder({"", text, text, home});
    if (!Plain(folder.path)) std::abort();
    if (!folder.path.empty() && folder.source.empty()) std::abort();
  }
  return 0;
}
