#pragma once
// Configuration values from a JSON document (assets/config.json). A dotted key walks nested
// objects ("ads.bannerAdUnitId"); a flat key containing dots is found as well.

#include <memory>
#include <string>

#include "platform/Config.h"
#include "platform/Log.h"

class JsonConfig : public IConfig {
 public:
  // Malformed text is logged (naming `source`) and leaves an empty configuration.
  JsonConfig(const std::string& text, const std::string& source, ILog& log);
  ~JsonConfig() override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  double GetNumber(const std::string& key, double fallback = 0) const override;
  bool GetBool(const std::string& key, bool fallback = false) const override;

 private:
  struct Document;
  std::unique_ptr<Document> doc_;
};
