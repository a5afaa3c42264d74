#include "server/ServiceConfig.h"

#include <nlohmann/json.hpp>

namespace lb {

namespace {
using nlohmann::json;

RateLimit ReadLimit(const json& limits, const char* name) {
  RateLimit limit;
  if (!limits.contains(name)) return limit;
  const json& entry = limits.at(name);
  limit.requests = entry.value("requests", int64_t{0});
  limit.seconds = entry.value("seconds", int64_t{60});
  if (limit.requests < 0 || limit.seconds <= 0)
    throw std::invalid_argument(std::string("rateLimits.") + name +
                                " needs requests >= 0 and seconds > 0");
  return limit;
}
}  // namespace

std::optional<ServiceConfig> ParseServiceConfig(const std::string& text, std::string* error) {
  try {
    const json root = json::parse(text);
    ServiceConfig config;
    if (root.contains("listen")) {
      config.host = root["listen"].value("host", config.host);
      config.port = root["listen"].value("port", config.port);
    }
    if (root.contains("redis")) {
      config.redisHost = root["redis"].value("host", config.redisHost);
      config.redisPort = root["redis"].value("port", config.redisPort);
      config.redisTimeoutSeconds =
          root["redis"].value("timeoutSeconds", config.redisTimeoutSeconds);
    }
    config.threads = root.value("threads", config.threads);
    config.maxBodyBytes = root.value("maxBodyBytes", config.maxBodyBytes);
    config.topLimit = root.value("topLimit", config.topLimit);
    config.aroundLimit = root.value("aroundLimit", config.aroundLimit);
    for (const auto& [id, board] : root.at("boards").items()) {
      if (id.empty() || id.size() > 64 ||
          id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos)
        throw std::invalid_argument("board id \"" + id + "\" is not [a-z0-9_-]{1,64}");
      Board b;
      b.maxScore = board.at("maxScore").get<int64_t>();
      b.secondsPerPoint = board.value("secondsPerPoint", 0.0);
      if (b.maxScore <= 0 || b.secondsPerPoint < 0)
        throw std::invalid_argument("board \"" + id +
                                    "\" needs maxScore > 0, secondsPerPoint >= 0");
      config.boards[id] = b;
    }
    if (config.boards.empty()) throw std::invalid_argument("no boards");
    for (const auto& origin : root.value("webOrigins", json::array()))
      config.webOrigins.insert(origin.get<std::string>());
    for (const auto& proxy : root.value("trustedProxies", json::array()))
      config.trustedProxies.insert(proxy.get<std::string>());
    const json limits = root.value("rateLimits", json::object());
    config.perAddress = ReadLimit(limits, "perAddress");
    config.perToken = ReadLimit(limits, "perToken");
    config.registrationsPerAddress = ReadLimit(limits, "registrationsPerAddress");
    if (config.port < 0 || config.port > 65535 || config.threads < 1 || config.maxBodyBytes < 64 ||
        config.topLimit < 1 || config.aroundLimit < 0)
      throw std::invalid_argument(
          "port, threads, maxBodyBytes, topLimit or aroundLimit out of range");
    return config;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace lb
