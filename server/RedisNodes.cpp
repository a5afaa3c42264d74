#include "server/RedisNodes.h"

#include <iostream>

#include "server/Redis.h"

namespace lb {

namespace {
// What the Sentinels said is trusted this long; a failure asks again at once.
constexpr auto kRefreshEvery = std::chrono::seconds(1);
constexpr double kSentinelTimeoutSeconds = 0.5;

std::optional<int> PortOf(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int port = std::stoi(text);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

// The value of `key` in a Sentinel's flat list of names and values.
std::string Field(const RedisValue& fields, const std::string& key) {
  for (std::size_t i = 0; i + 1 < fields.items.size(); i += 2)
    if (fields.items[i].text == key) return fields.items[i + 1].text;
  return "";
}

bool InSync(const RedisValue& replica) {
  const std::string flags = Field(replica, "flags");
  return Field(replica, "master-link-status") == "ok" &&
         flags.find("s_down") == std::string::npos && flags.find("o_down") == std::string::npos &&
         flags.find("disconnected") == std::string::npos;
}
}  // namespace

RedisNodes::RedisNodes(const ServiceConfig& config) : config_(config) {
  if (config.sentinels.empty()) primary_ = RedisAddress{config.redisHost, config.redisPort};
}

void RedisNodes::Refresh() {
  // Each Sentinel in turn until one answers; they agree once a failover is over.
  for (const auto& sentinel : config_.sentinels) {
    RedisConnection connection(sentinel.host, sentinel.port, kSentinelTimeoutSeconds);
    auto master = connection.Command({"SENTINEL", "get-master-addr-by-name", config_.masterName});
    if (!master || master->items.size() != 2) continue;
    auto port = PortOf(master->items[1].text);
    if (!port) continue;
    primary_ = RedisAddress{master->items[0].text, *port};
    replicas_.clear();
    if (auto replicas = connection.Command({"SENTINEL", "replicas", config_.masterName})) {
      for (const auto& replica : replicas->items) {
        auto replicaPort = PortOf(Field(replica, "port"));
        if (replicaPort && InSync(replica))
          replicas_.push_back({Field(replica, "ip"), *replicaPort});
      }
    }
    refreshed_ = Clock::now();
    return;
  }
  std::cerr << "leaderboard: no Sentinel names the primary \"" << config_.masterName << "\""
            << std::endl;
  primary_.reset();
  replicas_.clear();
  refreshed_ = Clock::now();
}

std::optional<RedisAddress> RedisNodes::Primary() {
  std::lock_guard lock(mutex_);
  if (withSentinels() && (!primary_ || Clock::now() - refreshed_ > kRefreshEvery)) Refresh();
  return primary_;
}

std::optional<RedisAddress> RedisNodes::Replica() {
  if (!withSentinels()) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (Clock::now() - refreshed_ > kRefreshEvery) Refresh();
  if (replicas_.empty()) return std::nullopt;
  return replicas_[nextReplica_++ % replicas_.size()];
}

void RedisNodes::Failed(const RedisAddress& address) {
  if (!withSentinels()) return;
  std::lock_guard lock(mutex_);
  if (primary_ == address) primary_.reset();
  std::erase(replicas_, address);
}

}  // namespace lb
