#pragma once
// Configuration values of the build (publisher accounts, store host, links), read from
// assets/config.json. Keys are dotted paths, e.g. "ads.bannerAdUnitId".

#include <string>

class IConfig {
 public:
  virtual ~IConfig() = default;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual double GetNumber(const std::string& key, double fallback = 0) const = 0;
  virtual bool GetBool(const std::string& key, bool fallback = false) const = 0;
};
