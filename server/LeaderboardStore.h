#pragma once
// The service's one store: players, boards and rate-limit counters in Redis. The service itself
// keeps nothing between requests, so any number of copies can share one Redis.
//
// Keys (the braces are Redis Cluster hash tags: a board's keys share one slot):
//   lb:players:next             INCR counter of player ids
//   lb:player:<id>              hash: token (SHA-256 of the token), name, since (registration)
//   lb:board:{<board>}          sorted set: player id -> best score
//   lb:board:{<board>}:gained   hash: player id -> time of the last accepted gain
//   lb:rate:<kind>:<who>        requests in the window that began with the first of them

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/Redis.h"
#include "server/ServiceConfig.h"

namespace lb {

struct Entry {
  int64_t rank = 0;  // 1 is the best
  std::string player;
  std::string name;
  int64_t score = 0;
};

struct Registration {
  std::string player, token, name;
};

enum class Auth { Ok, BadToken, Unavailable };
enum class ReportOutcome { Accepted, Kept, Implausible, Unavailable };
enum class Limit { Allowed, Exceeded, Unavailable };

struct Report {
  ReportOutcome outcome = ReportOutcome::Unavailable;
  int64_t best = 0;
  int64_t rank = 0;
};

struct Standing {
  Entry player;
  std::vector<Entry> around;  // the player's neighbours and the player, best first
};

class LeaderboardStore {
 public:
  explicit LeaderboardStore(const ServiceConfig& config) : config_(config) {}

  // A new player with a fresh token; nullopt when Redis is unavailable.
  std::optional<Registration> Register();
  // Whether `token` is `player`'s; `since` receives the registration time.
  Auth Authenticate(const std::string& player, const std::string& token, std::string* since);
  Report ReportScore(const std::string& board, const std::string& player, int64_t score,
                     const std::string& since);
  // nullopt: unavailable.
  std::optional<std::vector<Entry>> Top(const std::string& board, int count);
  std::optional<int64_t> PlayerCount(const std::string& board);
  // Outer nullopt: unavailable; inner: the player has no score on the board.
  std::optional<std::optional<Standing>> Around(const std::string& board, const std::string& player,
                                                int neighbours);
  // Counts one request of `who` against `limit` in the current window; when it is exceeded,
  // `retryAfter` receives the seconds until the window ends.
  Limit Hit(const std::string& kind, const std::string& who, const RateLimit& limit,
            int64_t* retryAfter = nullptr);
  bool Ping();

 private:
  // A connection of the pool for one request.
  class Lease {
   public:
    explicit Lease(LeaderboardStore& store);
    ~Lease();
    RedisConnection* operator->() { return connection_.get(); }

   private:
    LeaderboardStore& store_;
    std::unique_ptr<RedisConnection> connection_;
  };
  std::optional<std::vector<Entry>> WithNames(Lease& redis, const RedisValue& rangeWithScores,
                                              int64_t firstRank);

  const ServiceConfig& config_;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace lb
