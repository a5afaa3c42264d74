#pragma once
// Configuration values from a JSON file; nested objects are reached with dotted keys. A value
// that is not of the kind asked for (or a number out of range) gives the fallback and one
// warning naming the key, the kind expected and the default used.

#include <map>
#include <set>
#include <string>

#include "platform/Config.h"
#include "platform/Log.h"

class JsonConfig : public IConfig {
 public:
  // Malformed text is logged and leaves the configuration empty. `log` must outlive this.
  JsonConfig(const std::string& text, const std::string& source, ILog& log);
  std::string GetString(const std::string& key, const std::string& fallback) const override;
  double GetNumber(const std::string& key, double fallback, NumberRange range = {}) const override;
  bool GetBool(const std::string& key, bool fallback) const override;
  // A value given as text (e.g. on the command line): read as whatever kind is asked for.
  void Set(const std::string& key, const std::string& value) { values_[key] = {value, Kind::Text}; }

  enum class Kind { String, Number, Bool, Other, Text };
  struct Value {
    std::string text;  // a string's contents, else the JSON text
    Kind kind = Kind::Other;
  };

 private:
  const Value* Find(const std::string& key) const;
  void Refuse(const std::string& key, const Value& value, const std::string& expected,
              const std::string& fallback) const;

  std::map<std::string, Value> values_;
  std::string source_;
  ILog& log_;
  mutable std::set<std::string> refused_;  // keys already warned about
};
