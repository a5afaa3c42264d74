#pragma once
// Configuration values of the build (publisher accounts, store host, links), read from
// assets/config.json. Keys are dotted paths, e.g. "ads.bannerAdUnitId". A value of the wrong
// kind, or a number outside the range its reader accepts, counts as absent (the fallback is
// used); the configuration logs which key it was.

#include <limits>
#include <string>

struct NumberRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool Holds(double v) const { return v >= min && v <= max; }
};

class IConfig {
 public:
  virtual ~IConfig() = default;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual double GetNumber(const std::string& key, double fallback = 0,
                           NumberRange range = {}) const = 0;
  virtual bool GetBool(const std::string& key, bool fallback = false) const = 0;
};
