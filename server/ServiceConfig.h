#pragma once
// The service's configuration, read from a JSON file (server/config.json is the default).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lb {

struct Board {
  int64_t maxScore = 0;  // the highest score a player can reach
  // The least time one point takes to earn (the shortest battle the game can play). A player's
  // allowance grows by one point per secondsPerPoint up to allowanceCap; a report takes what it
  // gains up to the allowance, and the rest waits for the allowance to grow. 0 turns it off.
  double secondsPerPoint = 0;
  int64_t allowanceCap = 3;
  // Given once, at a player's first report: the points a game may have won before it first
  // reached the service (played offline).
  int64_t firstAllowance = 0;
};

struct Endpoint {
  std::string host;
  int port = 0;
};

struct RateLimit {
  int64_t requests = 0;  // allowed per window; 0 means no limit
  int64_t seconds = 60;  // the window
};

struct ServiceConfig {
  std::string host = "127.0.0.1";
  int port = 8787;
  std::string redisHost = "127.0.0.1";
  int redisPort = 6379;
  double redisTimeoutSeconds = 2;
  // With Sentinels the primary (and a replica for reads) is found through them; redisHost and
  // redisPort are then not used.
  std::vector<Endpoint> sentinels;
  std::string masterName = "leaderboard";
  // Replicas that must have each report and registration before it is acknowledged (WAIT).
  int waitReplicas = 0;
  int waitMilliseconds = 1000;
  // Event loops of each copy, each a thread with its own connections to Redis, sharing the port.
  int threads = 1;
  std::size_t maxBodyBytes = 4096;
  int topLimit = 100;    // the most entries one read of the top returns
  int aroundLimit = 10;  // the most neighbours on each side of a player
  std::map<std::string, Board> boards;
  std::set<std::string> webOrigins;      // origins that get CORS headers
  std::set<std::string> trustedProxies;  // peers whose X-Forwarded-For names the client
  RateLimit perAddress;                  // every request, by client address
  RateLimit perToken;                    // score reports, by player
  RateLimit registrationsPerAddress;
};

// The configuration in `text`; nullopt with the reason in `error` when it is not valid.
std::optional<ServiceConfig> ParseServiceConfig(const std::string& text, std::string* error);

}  // namespace lb
