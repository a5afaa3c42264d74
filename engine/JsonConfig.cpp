/*
 * Reads a JSON configuration once into a flat map from dotted names to text with a kind, and
 * answers typed lookups from it. Numbers are parsed and checked only when a getter asks, because
 * only the caller knows the type and range it needs. A missing key gives the fallback silently; a
 * value that does not fit gives it too, with a warning through Refuse.
 */
#include "engine/JsonConfig.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/BoundedJson.h"
#include "engine/LogValue.h"

namespace {
using Kind = JsonConfig::Kind;

// {"a": {"b": 1}} becomes "a.b" with text "1". An empty object leaves no entry, and arrays and
// null become Kind::Other, which the getters refuse.
void Flatten(const nlohmann::json& j, const std::string& prefix,
             std::map<std::string, JsonConfig::Value>& out) {
  for (auto& [key, value] : j.items()) {
    std::string name = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object())
      Flatten(value, name, out);
    else if (value.is_string())
      out[name] = {value.get<std::string>(), Kind::String};
    else
      out[name] = {value.dump(), value.is_number()    ? Kind::Number
                                 : value.is_boolean() ? Kind::Bool
                                                      : Kind::Other};
  }
}

// For messages only: %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The whole text must be a number, so "12px" fails, and so does "1e999", which overflows to
  // infinity. The out value may be written even on failure.
  return end && *end == '\0' && std::isfinite(out);
}
}  // namespace

JsonConfig::JsonConfig(const std::string& text, const std::string& source, ILog& log)
    : source_(source), log_(log) {
  std::vector<TooDeep> tooDeep;
  auto json = ParseWithinDepth(text, tooDeep);
  if (json.is_discarded() || !json.is_object()) {
    log.Error("Configuration " + source + " is not a JSON object; using defaults");
    // values_ stays empty, so each lookup finds nothing and returns its fallback.
    return;
  }
  for (const TooDeep& key : tooDeep)
    log.Warning("Configuration " + source + ": " + LogValue(key.Dotted()) +
                " is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; skipped");
  Flatten(json, "", values_);
}

const JsonConfig::Value* JsonConfig::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void JsonConfig::Refuse(const std::string& key, const Value& value, const std::string& expected,
                        const std::string& fallback) const {
  // One warning per key, however often it is read; a later refusal of the same key for another
  // reason is silent too.
  if (!refused_.insert(key).second) return;
  const std::string shown =
      value.kind == Kind::String ? "\"" + LogValue(value.text) + "\"" : LogValue(value.text);
  log_.Warning("Configuration " + source_ + ": " + key + " is " + shown + ", not " + expected +
               "; using the default " + fallback);
}

std::string JsonConfig::GetString(const std::string& key, const std::string& fallback) const {
  const Value* value = Find(key);
  if (!value) return fallback;
  // Kind::Text fits all three getters, whatever type they return, while the JSON kinds must match:
  // the number 5 is not turned into "5".
  if (value->kind != Kind::String && value->kind != Kind::Text) {
    Refuse(key, *value, "a string", "\"" + fallback + "\"");
    return fallback;
  }
  return value->text;
}

double JsonConfig::GetNumber(const std::string& key, double fallback, NumberRange range) const {
  const Value* value = Find(key);
  if (!value) return fallback;
  double number = 0;
  if ((value->kind != Kind::Number && value->kind != Kind::Text) ||
      !ParseNumber(value->text, number)) {
    Refuse(key, *value, "a number", Shown(fallback));
    return fallback;
  }
  // A value out of range is not moved to the nearest limit: 12 in a range of 1 to 10 gives the
  // fallback, not 10.
  if (!range.Holds(number)) {
    Refuse(key, *value, "a number from " + Shown(range.min) + " to " + Shown(range.max),
           Shown(fallback));
    return fallback;
  }
  return number;
}

bool JsonConfig::GetBool(const std::string& key, bool fallback) const {
  const Value* value = Find(key);
  if (!value) return fallback;
  if (value->kind == Kind::Bool || value->kind == Kind::Text) {
    // "1" and "0" count only for Kind::Text; the JSON number 1 and the JSON string "true" are both
    // refused.
    if (value->text == "true" || (value->kind == Kind::Text && value->text == "1")) return true;
    if (value->text == "false" || (value->kind == Kind::Text && value->text == "0")) return false;
  }
  Refuse(key, *value, "true or false", fallback ? "true" : "false");
  return fallback;
}
