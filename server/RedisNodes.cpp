/*
 * Keeps track of which Redis nodes to use, by asking the Sentinels in turn when there are any.
 * WhenKnown either runs its callback at once or queues it and starts a round of questions; Ask
 * walks the Sentinels by calling itself with the next index, and Known ends the round and runs the
 * queue. asking_ keeps it to one round at a time, shared by the callers that arrive meanwhile.
 * Failed marks the answer stale, so the next WhenKnown asks again.
 */
#include "server/RedisNodes.h"

#include <iostream>

namespace lb {

namespace {
// What the Sentinels said is trusted this long; a failure asks again at once.
constexpr auto kRefreshEvery = std::chrono::seconds(1);
constexpr double kSentinelTimeoutSeconds = 0.5;

// The length check comes before std::stoi, which would throw on a number too large for int. Five
// digits fit, and the range check then refuses 0 or 70000.
std::optional<int> PortOf(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int port = std::stoi(text);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

// The value of `key` in a Sentinel's flat list of names and values.
std::string Field(const RedisValue& fields, const std::string& key) {
  // Names sit at even positions, each followed by its value; a last name without a value is
  // skipped.
  for (std::size_t i = 0; i + 1 < fields.items.size(); i += 2)
    if (fields.items[i].text == key) return fields.items[i + 1].text;
  return "";
}

// A missing link status reads as "" and so counts as not in sync.
bool InSync(const RedisValue& replica) {
  const std::string flags = Field(replica, "flags");
  return Field(replica, "master-link-status") == "ok" &&
         flags.find("s_down") == std::string::npos && flags.find("o_down") == std::string::npos &&
         flags.find("disconnected") == std::string::npos;
}
}  // namespace

// Without Sentinels the primary is set here for good and replicas_ stays empty. config_ is a
// reference, so `config` must outlive this object.
RedisNodes::RedisNodes(event_base* base, const ServiceConfig& config) : config_(config) {
  if (config.sentinels.empty()) primary_ = RedisAddress{config.redisHost, config.redisPort};
  for (const auto& sentinel : config.sentinels)
    sentinels_.push_back(std::make_unique<AsyncRedis>(
        base, RedisAddress{sentinel.host, sentinel.port}, kSentinelTimeoutSeconds));
}

// `ready` may run before this returns, so the caller must have its state in order first.
void RedisNodes::WhenKnown(std::function<void()> ready) {
  if (!withSentinels() || stopping_ ||
      (!stale_ && primary_ && Clock::now() - refreshed_ <= kRefreshEvery))
    return ready();
  // Queued before asking, so that Known finds it however soon the round ends.
  waiting_.push_back(std::move(ready));
  if (asking_) return;
  asking_ = true;
  Ask(0);
}

void RedisNodes::Stop() {
  // Set first: from here on Ask does nothing and WhenKnown calls back at once, even from the
  // callbacks that Known runs below.
  stopping_ = true;
  primary_.reset();
  replicas_.clear();
  sentinels_.clear();
  Known();
}

void RedisNodes::Ask(std::size_t index) {
  if (stopping_) return;
  if (index == sentinels_.size()) {
    std::cerr << "leaderboard: no Sentinel names the primary \"" << config_.masterName << "\""
              << std::endl;
    primary_.reset();
    replicas_.clear();
    return Known();
  }
  // Each Sentinel in turn until one answers; they agree once a failover is over.
  sentinels_[index]->Send(
      {{"SENTINEL", "get-master-addr-by-name", config_.masterName},
       {"SENTINEL", "replicas", config_.masterName}},
      [this, index](RedisResult&& result) {
        // A failed question has no replies and an unknown master has no items; both leave `port`
        // empty and move on to the next Sentinel.
        const auto& master = result.replies.size() > 0 ? result.replies[0] : RedisValue{};
        const auto port = master.items.size() == 2 ? PortOf(master.items[1].text) : std::nullopt;
        if (!port) return Ask(index + 1);
        primary_ = RedisAddress{master.items[0].text, *port};
        replicas_.clear();
        if (result.replies.size() > 1)
          for (const auto& replica : result.replies[1].items) {
            const auto replicaPort = PortOf(Field(replica, "port"));
            if (replicaPort && InSync(replica))
              replicas_.push_back({Field(replica, "ip"), *replicaPort});
          }
        Known();
      });
}

void RedisNodes::Known() {
  // The state is settled before the callbacks run, since they may call WhenKnown. With no primary
  // found, such a call starts a new round despite the fresh time.
  refreshed_ = Clock::now();
  stale_ = false;
  asking_ = false;
  // A callback may ask again (and wait for the next answer).
  std::vector<std::function<void()>> ready;
  // The swap lets callbacks add to waiting_ without disturbing the loop over `ready`.
  ready.swap(waiting_);
  for (auto& callback : ready) callback();
}

std::optional<RedisAddress> RedisNodes::Replica() {
  if (replicas_.empty()) return std::nullopt;
  // With three replicas this gives 0, 1, 2, 0 and so on; the remainder keeps the index valid when
  // the list changes size.
  return replicas_[nextReplica_++ % replicas_.size()];
}

void RedisNodes::Failed(const RedisAddress& address) {
  if (!withSentinels()) return;
  if (primary_ == address) primary_.reset();
  std::erase(replicas_, address);
  stale_ = true;
}

}  // namespace lb
