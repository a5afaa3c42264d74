#pragma once
// One blocking connection to Redis (hiredis), used by one thread at a time: for tools and tests
// (the service's own are AsyncRedis). A failed command closes the connection; the next command
// connects again.

#include <hiredis/hiredis.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lb {

// A reply, copied out of hiredis' structure.
struct RedisValue {
  enum class Kind { Nil, Integer, String, Array, Status, Error } kind = Kind::Nil;
  long long integer = 0;
  std::string text;  // String, Status and Error
  std::vector<RedisValue> items;

  bool nil() const { return kind == Kind::Nil; }
};

RedisValue ToRedisValue(const redisReply* reply);

struct RedisAddress {
  std::string host;
  int port = 0;
  bool operator==(const RedisAddress&) const = default;
  auto operator<=>(const RedisAddress&) const = default;
};

class RedisConnection {
 public:
  RedisConnection(std::string host, int port, double timeoutSeconds);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // Runs one command; nullopt when Redis cannot be reached or answered with an error (the
  // reason is in lastError()).
  std::optional<RedisValue> Command(const std::vector<std::string>& args);
  // Sends all commands at once and reads their replies in order; nullopt as for Command.
  std::optional<std::vector<RedisValue>> Pipeline(
      const std::vector<std::vector<std::string>>& commands);
  const std::string& lastError() const { return lastError_; }
  // Whether the last failure was the connection's (no connection, cut off, no answer in time)
  // rather than an error answered by Redis; the connection is closed then.
  bool broken() const { return broken_; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }

 private:
  bool Connect();
  void Drop(const std::string& why);

  std::string host_;
  int port_;
  double timeoutSeconds_;
  redisContext* context_ = nullptr;
  std::string lastError_;
  bool broken_ = false;
};

}  // namespace lb
