#pragma once
// The service's one store: players, boards and rate-limit counters in Redis. The service itself
// keeps nothing between requests, so any number of copies can share one Redis. Each request is
// one round trip: one script does the checks and the change (a read from a replica also counts
// its request on the primary). A request that meets a broken connection, or a primary that is
// no longer one, connects again and is tried once more: every script is safe to repeat.
//
// Keys (the braces are Redis Cluster hash tags: a board's keys share one slot):
//   lb:players:next             INCR counter of player ids
//   lb:player:<id>              hash: token (SHA-256 of the token), name, since (registration)
//   lb:board:{<board>}          sorted set: player id -> best score
//   lb:board:{<board>}:gained   hash: player id -> "<allowance> <time>" when it was last worked out
//   lb:rate:<kind>:<who>        requests in the window that began with the first of them

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/Redis.h"
#include "server/RedisNodes.h"
#include "server/ServiceConfig.h"

namespace lb {

struct Entry {
  int64_t rank = 0;  // 1 is the best
  std::string player;
  std::string name;
  int64_t score = 0;
};

enum class Outcome {
  Ok,
  AddressLimited,  // the client address' allowance of requests is used up
  PlayerLimited,   // the player's (or the address' registrations) allowance is used up
  BadToken,
  Unavailable,    // Redis could not be reached or answered an error
  NotReplicated,  // written, but no replica took it in time: not acknowledged
};

struct Answer {
  Outcome outcome = Outcome::Unavailable;
  int64_t retryAfter = 0;  // seconds, for the two limits
};

struct Registration : Answer {
  std::string player, token, name;
};

struct Report : Answer {
  bool accepted = false;  // the best score went up
  int64_t best = 0;
  int64_t rank = 0;
  int64_t taken = 0;            // points this report added
  int64_t remaining = 0;        // points above what is plausible now, not taken
  double nextPointSeconds = 0;  // when remaining > 0: until one more point can be taken
};

struct Standing {
  Entry player;
  std::vector<Entry> around;  // the player's neighbours and the player, best first
};

struct TopRead : Answer {
  int64_t players = 0;
  std::vector<Entry> entries;
};

struct AroundRead : Answer {
  int64_t players = 0;
  std::optional<Standing> standing;  // nullopt: the player has no score on the board
};

class LeaderboardStore {
 public:
  explicit LeaderboardStore(const ServiceConfig& config) : config_(config), nodes_(config) {}

  // `address` is the client's, for the rate limits.
  Registration Register(const std::string& address);
  Report ReportScore(const std::string& address, const std::string& board,
                     const std::string& player, const std::string& token, int64_t score);
  TopRead Top(const std::string& address, const std::string& board, int count);
  AroundRead Around(const std::string& address, const std::string& board, const std::string& player,
                    int neighbours);
  bool Ping();

 private:
  enum class Role { Primary, Replica };
  // A pooled connection to the primary or to a replica.
  class Lease {
   public:
    Lease(LeaderboardStore& store, Role role, const RedisAddress& address);
    ~Lease();
    RedisConnection* operator->() { return connection_.get(); }

   private:
    LeaderboardStore& store_;
    Role role_;
    std::unique_ptr<RedisConnection> connection_;
  };
  // Runs `commands` in one round trip on the primary or a replica (the primary when none is in
  // sync), connecting again and trying once more when the connection breaks; nullopt when it
  // cannot, with a log line saying why.
  std::optional<std::vector<RedisValue>> Run(Role role,
                                             const std::vector<std::vector<std::string>>& commands,
                                             const char* what);
  // The commands that count a request of `who` against `limit`, and its answer read.
  std::vector<std::string> HitCommand(const std::string& kind, const std::string& who,
                                      const RateLimit& limit) const;
  // Appends WAIT when reports must be on a replica; false when the reply says they are not.
  void AddWait(std::vector<std::vector<std::string>>& commands) const;
  // Counts a read against the client address' limit and runs `command`: in one round trip on the
  // primary, or the count there and the read on an in-sync replica. `answer` says the outcome.
  std::optional<RedisValue> CountedRead(const std::string& address,
                                        const std::vector<std::string>& command, const char* what,
                                        Answer& answer);
  bool Replicated(const std::vector<RedisValue>& replies) const;

  const ServiceConfig& config_;
  RedisNodes nodes_;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<RedisConnection>> idle_[2];
};

}  // namespace lb
