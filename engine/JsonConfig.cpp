#include "engine/JsonConfig.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace {
void Flatten(const nlohmann::json& j, const std::string& prefix,
             std::map<std::string, std::string>& out) {
  for (auto& [key, value] : j.items()) {
    std::string name = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object())
      Flatten(value, name, out);
    else if (value.is_string())
      out[name] = value.get<std::string>();
    else
      out[name] = value.dump();
  }
}
}  // namespace

JsonConfig::JsonConfig(const std::string& text, const std::string& source, ILog& log) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    log.Error("Configuration " + source + " is not a JSON object; using defaults");
    return;
  }
  Flatten(json, "", values_);
}

std::string JsonConfig::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

double JsonConfig::GetNumber(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  char* end = nullptr;
  double v = std::strtod(it->second.c_str(), &end);
  return end && *end == '\0' ? v : fallback;
}

bool JsonConfig::GetBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (it->second == "true" || it->second == "1") return true;
  if (it->second == "false" || it->second == "0") return false;
  return fallback;
}
