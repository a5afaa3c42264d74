// libFuzzer target for config.json: any text gives a configuration whose getters return a value
// of the kind asked for (the fallback when the stored one does not fit) without crashing.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzLog.h"
#include "engine/JsonConfig.h"

namespace {
const char* const kKeys[] = {"app.id",
                             "app.title",
                             "ads.fake.loadSeconds",
                             "ads.fake.density",
                             "ads.fake.failShow",
                             "gameServices.url",
                             "a",
                             "a.b",
                             ""};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLog log(kMostLogLineBytes);  // outside values go into lines cut short
  JsonConfig config(std::string(reinterpret_cast<const char*>(data), size), "config.json", log);
  for (const char* key : kKeys) {
    config.GetString(key, "fallback");
    config.GetBool(key, true);
    const double number = config.GetNumber(key, 3, {0.75, 8});
    if (!(number >= 0.75 && number <= 8)) std::abort();  // outside the range asked for
    if (!std::isfinite(config.GetNumber(key, 1))) std::abort();
  }
  return 0;
}
