/*
 * Splits KEY=VALUE texts and applies them to a parsed copy of the configuration. For each override
 * in turn, the value is found by its path, the new text is checked and converted to the old
 * value's type, and the tree is changed. The first failure ends the work with an error and no
 * text, so a partly changed configuration is never returned.
 */
#include "app/ConfigOverrides.h"

#include <nlohmann/json.hpp>

#include "engine/BoundedJson.h"
#include "engine/LogValue.h"

namespace {
using nlohmann::json;

// The value at a dotted path, or null when a part is missing.
json* Find(json& root, const std::string& key) {
  // For "ads.interstitialMinSeconds" this steps into "ads" and then looks up the second part
  // there. An empty part, as in "ads..x" or "ads.", gives null, and so does a path that goes on
  // past a plain value.
  json* at = &root;
  size_t start = 0;
  while (true) {
    const size_t dot = key.find('.', start);
    const std::string part = key.substr(start, dot == std::string::npos ? dot : dot - start);
    if (!at->is_object() || part.empty()) return nullptr;
    auto it = at->find(part);
    if (it == at->end()) return nullptr;
    at = &*it;
    if (dot == std::string::npos) return at;
    start = dot + 1;
  }
}

const char* TypeName(const json& value) {
  // Whole numbers are asked first because is_number is true for them too.
  if (value.is_boolean()) return "true or false";
  if (value.is_number_integer()) return "a whole number";
  if (value.is_number()) return "a number";
  return "a text";
}

// JSON cannot write a text that is not UTF-8; such a value is refused here rather than thrown
// at the start.
bool WritableText(const std::string& text) {
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

// The new value in the type of `old`, or discarded.
json Typed(const json& old, const std::string& text) {
  // A text is taken as typed, without JSON quotes, so 5 becomes "5". The other types are parsed
  // without exceptions: a whole-number setting refuses 2.5, while a fractional one accepts 3.
  if (old.is_string()) return text;
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return parsed;
  if (old.is_boolean() && parsed.is_boolean()) return parsed;
  if (old.is_number_integer() && parsed.is_number_integer()) return parsed;
  if (old.is_number_float() && parsed.is_number()) return parsed;
  return json(json::value_t::discarded);
}
}  // namespace

std::optional<ConfigOverride> ParseConfigOverride(const std::string& text) {
  // Only the first '=' splits: "a=b=c" gives the value "b=c", and "a=" gives an empty value.
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return std::nullopt;
  return ConfigOverride{text.substr(0, eq), text.substr(eq + 1)};
}

std::optional<std::string> ApplyConfigOverrides(const std::string& configText,
                                                const std::vector<ConfigOverride>& overrides,
                                                std::string& error,
                                                std::vector<std::string>* leftOut) {
  // With nothing to change the text comes back byte for byte, neither parsed nor laid out anew.
  if (overrides.empty()) return configText;
  std::vector<TooDeep> tooDeep;
  json root = ParseWithinDepth(configText, tooDeep);
  if (leftOut)
    for (const TooDeep& key : tooDeep) leftOut->push_back(key.Dotted());
  if (root.is_discarded() || !root.is_object()) {
    error = "the configuration is not a JSON object, so --set has nothing to change";
    return std::nullopt;
  }
  for (const ConfigOverride& o : overrides) {
    json* old = Find(root, o.key);
    if (!old || old->is_object() || old->is_array() || old->is_null()) {
      error = "--set " + LogValue(o.key) + ": the configuration has no value " + LogValue(o.key);
      return std::nullopt;
    }
    if (!WritableText(o.value)) {
      error = "--set " + o.key + ": the value is not UTF-8 text";
      return std::nullopt;
    }
    json value = Typed(*old, o.value);
    if (value.is_discarded()) {
      error =
          "--set " + o.key + "=" + LogValue(o.value) + ": " + o.key + " takes " + TypeName(*old);
      return std::nullopt;
    }
    *old = std::move(value);
  }
  return root.dump(2);
}
