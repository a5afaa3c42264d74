// libFuzzer target for the stored settings file: any text loads without crashing, and what is
// loaded saves and loads back as the same values. Built and run by scripts/fuzz.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzLog.h"
#include "MemoryFiles.h"
#include "engine/FileSettings.h"

namespace {
const char* const kKeys[] = {"crowns",           "Muted",     "MusicMuted", "EffectsMuted",
                             "VibrationEnabled", "RateCount", "HasRated",   "ads",
                             "ExplainPopUp",     ""};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLog log(kMostLogLineBytes);  // outside values go into lines cut short
  MemoryFiles files;
  const std::string path = "/data/settings.json";
  files.files[path] = std::string(reinterpret_cast<const char*>(data), size);
  FileSettings loaded(path, files, log);
  loaded.SetInt("crowns", loaded.GetInt("crowns", 0));
  loaded.Save();
  FileSettings again(path, files, log);
  for (const char* key : kKeys) {
    if (loaded.HasKey(key) != again.HasKey(key) ||
        loaded.GetInt(key, -7) != again.GetInt(key, -7)) {
      std::fprintf(stderr, "settings_fuzzer: key '%s' changed in a save and load\n", key);
      std::abort();
    }
  }
  if (files.Exists(path + ".unreadable-1") && files.files.size() > 2) std::abort();
  return 0;
}
