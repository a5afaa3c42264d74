// libFuzzer target for --set KEY=VALUE over config.json: any overrides over any configuration
// either fail with a reason or give a configuration that holds each new value, without crashing;
// its log lines stay short. Built and run by scripts/fuzz.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzLog.h"
#include "app/ConfigOverrides.h"
#include "engine/JsonConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Up to four lines of overrides, a zero byte, the configuration's text.
  const size_t zero = input.find('\0');
  const std::string head = input.substr(0, zero);
  const std::string config = zero == std::string::npos ? "{}" : input.substr(zero + 1);
  std::vector<ConfigOverride> overrides;
  for (size_t start = 0; start <= head.size() && overrides.size() < 4;) {
    const size_t end = std::min(head.find('\n', start), head.size());
    if (auto o = ParseConfigOverride(head.substr(start, end - start))) {
      if (o->key.empty() || o->key.find('=') != std::string::npos) std::abort();
      overrides.push_back(*o);
    }
    start = end + 1;
  }
  std::string error;
  std::vector<std::string> leftOut;
  const std::optional<std::string> result =
      ApplyConfigOverrides(config, overrides, error, &leftOut);
  if (!result) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (overrides.empty()) {
    if (*result != config) std::abort();  // nothing to change: the text goes on as it is
    return 0;
  }
  const nlohmann::json written = nlohmann::json::parse(*result, nullptr, false);
  if (!written.is_object()) std::abort();
  // Each new value is where its key points: a text as given, anything else as its JSON.
  for (size_t i = 0; i < overrides.size(); ++i) {
    const ConfigOverride& o = overrides[i];
    if (std::any_of(overrides.begin() + i + 1, overrides.end(),
                    [&](const ConfigOverride& later) { return later.key == o.key; }))
      continue;  // the later one wins
    const nlohmann::json* at = &written;
    for (size_t start = 0; at;) {
      const size_t dot = o.key.find('.', start);
      const std::string part = o.key.substr(start, dot == std::string::npos ? dot : dot - start);
      auto it = at->find(part);
      at = it == at->end() ? nullptr : &*it;
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    if (!at) std::abort();
    if (!(at->is_string() ? *at == o.value : *at == nlohmann::json::parse(o.value, nullptr, false)))
      std::abort();
  }
  FuzzLog log(kMostLogLineBytes);
  const JsonConfig read(*result, "config.json", log);
  return 0;
}
