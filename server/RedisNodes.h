#pragma once
// Where the service's Redis is: one fixed primary, or the primary and the in-sync replicas as the
// Sentinels name them. hiredis 0.14 knows nothing of Sentinels; their questions are ordinary
// commands, asked on the event loop. Used by its loop's thread only.

#include <event2/event.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/AsyncRedis.h"
#include "server/ServiceConfig.h"

namespace lb {

class RedisNodes {
 public:
  RedisNodes(event_base* base, const ServiceConfig& config);
  // Calls `ready` once the nodes are known: at once while what the Sentinels said is recent (a
  // second), else after asking them.
  void WhenKnown(std::function<void()> ready);
  // The primary; nullopt when no Sentinel names one.
  const std::optional<RedisAddress>& primary() const { return primary_; }
  // A replica whose link to the primary is up, for reads, in turn; nullopt when there is none (or
  // no Sentinels): reads go to the primary then.
  std::optional<RedisAddress> Replica();
  // A connection to `address` broke or found it no longer the primary: ask again next time.
  void Failed(const RedisAddress& address);
  bool withSentinels() const { return !config_.sentinels.empty(); }
  // Ends the questions in flight; whoever waits for an answer is called now, and finds none.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  // Asks the Sentinel `index`, and the next one when it does not answer.
  void Ask(std::size_t index);
  void Known();

  const ServiceConfig& config_;
  std::vector<std::unique_ptr<AsyncRedis>> sentinels_;
  std::optional<RedisAddress> primary_;
  std::vector<RedisAddress> replicas_;
  std::size_t nextReplica_ = 0;
  Clock::time_point refreshed_{};
  bool stale_ = true;
  bool asking_ = false;
  bool stopping_ = false;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace lb
