#pragma once
// Configuration values from a JSON file; nested objects are reached with dotted keys.

#include <map>
#include <string>

#include "platform/Config.h"
#include "platform/Log.h"

class JsonConfig : public IConfig {
 public:
  // Malformed text is logged and leaves the configuration empty.
  JsonConfig(const std::string& text, const std::string& source, ILog& log);
  std::string GetString(const std::string& key, const std::string& fallback) const override;
  double GetNumber(const std::string& key, double fallback) const override;
  bool GetBool(const std::string& key, bool fallback) const override;
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }

 private:
  std::map<std::string, std::string> values_;
};
