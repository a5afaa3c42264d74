/*
 * Turns JSON text into a checked ServiceConfig, or into nullopt and a reason. ParseServiceConfig
 * starts from the struct's defaults and overwrites what the text provides, with Whole, Number and
 * ReadLimit fetching and checking values for it. A failed check throws, as does the JSON library
 * on bad syntax, and the catch at the end turns either into the error text, so the caller gets a
 * complete configuration or none. Of the top-level keys only `boards` is required; an unknown or
 * misspelt key is ignored and the default stays.
 */
#include "server/ServiceConfig.h"

#include <cmath>
#include <utility>
#include <nlohmann/json.hpp>

namespace lb {

namespace {
using nlohmann::json;

// A whole number at `key` of `object` within `T`, or `fallback` when absent. Other numbers are
// refused: converting a large or fractional one would be undefined or silently wrong.
template <class T>
T Whole(const json& object, const char* key, T fallback) {
  // `T` comes from the fallback's type, so the field that supplies the default also sets the
  // range.
  if (!object.is_object() || !object.contains(key)) return fallback;
  const json& value = object.at(key);
  // The library keeps non-negative numbers as unsigned and negative ones as signed, and each must
  // be read as what it is. For an int, 3000000000 is refused here, as are -1 for a std::size_t and
  // 2.0 for either.
  const bool fits = value.is_number_integer() &&
                    (value.is_number_unsigned() ? std::in_range<T>(value.get<uint64_t>())
                                                : std::in_range<T>(value.get<int64_t>()));
  if (!fits) throw std::invalid_argument(std::string(key) + " must be a whole number in range");
  return value.is_number_unsigned() ? static_cast<T>(value.get<uint64_t>())
                                    : static_cast<T>(value.get<int64_t>());
}

// Whole numbers are accepted too: 2 is read as 2.0.
double Number(const json& object, const char* key, double fallback) {
  if (!object.is_object() || !object.contains(key)) return fallback;
  const json& value = object.at(key);
  if (!value.is_number() || !std::isfinite(value.get<double>()))
    throw std::invalid_argument(std::string(key) + " must be a number");
  return value.get<double>();
}

// A limit that is absent keeps the defaults, where 0 requests means no limit.
RateLimit ReadLimit(const json& limits, const char* name) {
  RateLimit limit;
  if (!limits.contains(name)) return limit;
  const json& entry = limits.at(name);
  limit.requests = Whole(entry, "requests", int64_t{0});
  limit.seconds = Whole(entry, "seconds", int64_t{60});
  // The window runs from 1 second to 2592000, which is 30 days. It must not be zero, while zero
  // requests is a valid way to turn the limit off.
  if (limit.requests < 0 || limit.seconds <= 0 || limit.seconds > 86400 * 30)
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
      // Throws when "listen" is not an object or "host" is not a string.
      config.host = root["listen"].value("host", config.host);
      config.port = Whole(root["listen"], "port", config.port);
    }
    if (root.contains("redis")) {
      config.redisHost = root["redis"].value("host", config.redisHost);
      config.redisPort = Whole(root["redis"], "port", config.redisPort);
      const json& redis = root["redis"];
      config.redisTimeoutSeconds = Number(redis, "timeoutSeconds", config.redisTimeoutSeconds);
      // A Sentinel without a host throws in at(). One without a port gets 0, which the loop below
      // refuses, so both are required.
      for (const auto& sentinel : redis.value("sentinels", json::array()))
        config.sentinels.push_back(
            {sentinel.at("host").get<std::string>(), Whole(sentinel, "port", 0)});
      config.masterName = redis.value("masterName", config.masterName);
      config.waitReplicas = Whole(redis, "waitReplicas", config.waitReplicas);
      config.waitMilliseconds = Whole(redis, "waitMilliseconds", config.waitMilliseconds);
      for (const auto& sentinel : config.sentinels)
        if (sentinel.host.empty() || sentinel.port <= 0 || sentinel.port > 65535)
          throw std::invalid_argument("redis.sentinels need a host and a port");
      // The defaults are in range, so these checks are needed only when the text has a "redis"
      // part. A wait of 0 is refused because Redis' WAIT takes it as no time limit.
      if (config.redisTimeoutSeconds <= 0 || config.redisTimeoutSeconds > 60 ||
          config.waitReplicas < 0 || config.waitMilliseconds < 1 ||
          config.waitMilliseconds > 60000 || config.masterName.empty())
        throw std::invalid_argument(
            "redis.timeoutSeconds, waitReplicas, waitMilliseconds or masterName out of range");
    }
    config.threads = Whole(root, "threads", config.threads);
    config.maxBodyBytes = Whole(root, "maxBodyBytes", config.maxBodyBytes);
    config.topLimit = Whole(root, "topLimit", config.topLimit);
    config.aroundLimit = Whole(root, "aroundLimit", config.aroundLimit);
    // at() throws when "boards" is absent, which makes it required.
    for (const auto& [id, board] : root.at("boards").items()) {
      if (id.empty() || id.size() > 64 ||
          id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos)
        throw std::invalid_argument("board id \"" + id + "\" is not [a-z0-9_-]{1,64}");
      Board b;
      // The fallback 0 fails the check below, so each board must give its maxScore.
      b.maxScore = Whole(board, "maxScore", int64_t{0});
      b.secondsPerPoint = Number(board, "secondsPerPoint", 0.0);
      // The default cap is checked against maxScore as well: a board with maxScore 2 and no
      // allowanceCap is refused, because 3 is above 2.
      b.allowanceCap = Whole(board, "allowanceCap", b.allowanceCap);
      b.firstAllowance = Whole(board, "firstAllowance", b.firstAllowance);
      // Scores pass through Redis' Lua as doubles: exact up to 2^53.
      if (b.maxScore <= 0 || b.maxScore > (int64_t{1} << 53) || !(b.secondsPerPoint >= 0) ||
          b.secondsPerPoint > 86400 || b.allowanceCap < 1 || b.allowanceCap > b.maxScore ||
          b.firstAllowance < 0 || b.firstAllowance > b.maxScore)
        throw std::invalid_argument("board \"" + id +
                                    "\" needs 0 < maxScore <= 2^53, 0 <= secondsPerPoint <= "
                                    "86400, 1 <= allowanceCap <= maxScore, 0 <= firstAllowance "
                                    "<= maxScore");
      config.boards[id] = b;
    }
    // Catches "boards": {}, which at() lets through.
    if (config.boards.empty()) throw std::invalid_argument("no boards");
    // Both lists are optional, and an entry that is not a string throws. They are sets, so
    // repeated entries count once.
    for (const auto& origin : root.value("webOrigins", json::array()))
      config.webOrigins.insert(origin.get<std::string>());
    for (const auto& proxy : root.value("trustedProxies", json::array()))
      config.trustedProxies.insert(proxy.get<std::string>());
    const json limits = root.value("rateLimits", json::object());
    config.perAddress = ReadLimit(limits, "perAddress");
    config.perToken = ReadLimit(limits, "perToken");
    config.registrationsPerAddress = ReadLimit(limits, "registrationsPerAddress");
    // Checked once at the end, so that defaults and given values pass the same test. The bounds
    // are inclusive: maxBodyBytes may be 64 to 1048576, and aroundLimit may be 0 while topLimit
    // needs at least 1.
    if (config.port < 0 || config.port > 65535 || config.redisPort < 0 ||
        config.redisPort > 65535 || config.threads < 1 || config.threads > 64 ||
        config.maxBodyBytes < 64 || config.maxBodyBytes > (1 << 20) || config.topLimit < 1 ||
        config.topLimit > 1000 || config.aroundLimit < 0 || config.aroundLimit > 100)
      throw std::invalid_argument(
          "port, threads, maxBodyBytes, topLimit or aroundLimit out of range");
    return config;
  } catch (const std::exception& e) {
    // what() carries the messages thrown above as well as the JSON library's own. `error` may be
    // null when the caller does not want the reason.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace lb
