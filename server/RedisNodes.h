#pragma once
// Where the service's Redis is: one fixed primary, or the primary and an in-sync replica as the
// Sentinels name them. hiredis 0.14 knows nothing of Sentinels; their questions are ordinary
// commands. Used by every thread at once.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/ServiceConfig.h"

namespace lb {

struct RedisAddress {
  std::string host;
  int port = 0;
  bool operator==(const RedisAddress&) const = default;
};

class RedisNodes {
 public:
  explicit RedisNodes(const ServiceConfig& config);
  // The primary; nullopt when no Sentinel names one.
  std::optional<RedisAddress> Primary();
  // A replica whose link to the primary is up, for reads; nullopt when there is none (or no
  // Sentinels): reads go to the primary then.
  std::optional<RedisAddress> Replica();
  // A connection to `address` broke or found it no longer the primary: ask again next time.
  void Failed(const RedisAddress& address);
  bool withSentinels() const { return !config_.sentinels.empty(); }

 private:
  using Clock = std::chrono::steady_clock;
  void Refresh();

  const ServiceConfig& config_;
  std::mutex mutex_;
  std::optional<RedisAddress> primary_;
  std::vector<RedisAddress> replicas_;
  std::size_t nextReplica_ = 0;
  Clock::time_point refreshed_{};
};

}  // namespace lb
