#pragma once
// The service's one store: players, boards and rate-limit counters in Redis. The service itself
// keeps nothing between requests, so any number of copies can share one Redis. Each request is
// one round trip: one script does the checks and the change (a read from a replica also counts
// its request on the primary). A request that meets a broken connection, or a primary that is
// no longer one, connects again and is tried once more: every script is safe to repeat. Nothing
// blocks: each request is answered through its callback on the event loop, and the requests of
// one loop share a few pipelined connections.
//
// Keys (the braces are Redis Cluster hash tags: a board's keys share one slot):
//   lb:players:next             INCR counter of player ids
//   lb:player:<id>              hash: token (SHA-256 of the token), name, since (registration)
//   lb:board:{<board>}          sorted set: player id -> best score
//   lb:board:{<board>}:gained   hash: player id -> "<allowance> <time>" when it was last worked out
//   lb:rate:<kind>:<who>        requests in the window that began with the first of them

#include <event2/event.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/AsyncRedis.h"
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
  template <class T>
  using Then = std::function<void(T&&)>;

  // On the event loop `base`; every answer comes on its thread.
  LeaderboardStore(event_base* base, const ServiceConfig& config);
  // What is still waiting for Redis is answered Unavailable.
  ~LeaderboardStore();
  LeaderboardStore(const LeaderboardStore&) = delete;
  LeaderboardStore& operator=(const LeaderboardStore&) = delete;

  // `address` is the client's, for the rate limits.
  void Register(const std::string& address, Then<Registration> then);
  void ReportScore(const std::string& address, const std::string& board, const std::string& player,
                   const std::string& token, int64_t score, Then<Report> then);
  void Top(const std::string& address, const std::string& board, int count, Then<TopRead> then);
  void Around(const std::string& address, const std::string& board, const std::string& player,
              int neighbours, Then<AroundRead> then);
  void Ping(Then<bool> then);

 private:
  enum class Role { Primary, Replica };
  using Replies = std::optional<std::vector<RedisValue>>;
  struct Pending;
  // Runs `commands` in one round trip on the primary or a replica (the primary when none is in
  // sync), connecting again and trying once more when the connection breaks or the node is no
  // longer what it was; nullopt when it cannot, with a log line saying why.
  void Run(Role role, RedisCommands commands, const char* what, Then<Replies> then);
  void Attempt(std::shared_ptr<Pending> call);
  void Finish(std::shared_ptr<Pending> call, RedisResult&& result);
  // A connection to `address`: one with nothing in flight, else a new one up to the bound, else
  // the least busy.
  AsyncRedis& Connection(const RedisAddress& address);
  // The command that counts a request of `who` against `limit`.
  std::vector<std::string> HitCommand(const std::string& kind, const std::string& who,
                                      const RateLimit& limit) const;
  // Appends WAIT when writes must be on a replica before they are acknowledged.
  void AddWait(RedisCommands& commands) const;
  bool Replicated(const std::vector<RedisValue>& replies) const;
  // Counts a read against the client address' limit and runs `command`: in one round trip on the
  // primary, or the count there and the read on an in-sync replica. The answer's outcome says
  // what came of it; the reply is there when it is Ok.
  void CountedRead(const std::string& address, std::vector<std::string> command, const char* what,
                   std::function<void(Answer, std::optional<RedisValue>&&)> then);

  event_base* base_;
  const ServiceConfig& config_;
  RedisNodes nodes_;
  std::map<RedisAddress, std::vector<std::unique_ptr<AsyncRedis>>> connections_;
  bool stopping_ = false;
};

}  // namespace lb
