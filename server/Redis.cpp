/*
 * Sends commands to Redis through hiredis and turns the replies into values that own their data.
 * Command is a Pipeline of one; Pipeline connects when needed, queues its commands, then reads one
 * reply for each in the same order. Failures take two paths: trouble with the connection goes
 * through Drop, which frees it and sets broken_, while an error answered by Redis fills lastError_
 * and leaves the connection open.
 */
#include "server/Redis.h"

#include <sys/time.h>

#include <cmath>

namespace lb {

namespace {
struct ReplyDeleter {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using ReplyPtr = std::unique_ptr<redisReply, ReplyDeleter>;

// Splits the time into whole seconds and microseconds: 2.5 becomes 2 and 500000.
timeval ToTimeval(double seconds) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(seconds);
  tv.tv_usec = static_cast<suseconds_t>(std::fmod(seconds, 1.0) * 1e6);
  return tv;
}
}  // namespace

// Recurses into arrays, so the result holds no pointer into `reply`, which the caller still owns.
// `reply` must not be null.
RedisValue ToRedisValue(const redisReply* reply) {
  RedisValue value;
  switch (reply->type) {
    case REDIS_REPLY_INTEGER:
      value.kind = RedisValue::Kind::Integer;
      value.integer = reply->integer;
      break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
    case REDIS_REPLY_ERROR:
      value.kind = reply->type == REDIS_REPLY_STRING   ? RedisValue::Kind::String
                   : reply->type == REDIS_REPLY_STATUS ? RedisValue::Kind::Status
                                                       : RedisValue::Kind::Error;
      // Taken by length, because a Redis string may contain zero bytes.
      value.text.assign(reply->str, reply->len);
      break;
    case REDIS_REPLY_ARRAY:
      value.kind = RedisValue::Kind::Array;
      for (size_t i = 0; i < reply->elements; ++i)
        value.items.push_back(ToRedisValue(reply->element[i]));
      break;
    // A nil reply, like any type not listed above, keeps the default kind Nil.
    default:
      break;
  }
  return value;
}

RedisConnection::RedisConnection(std::string host, int port, double timeoutSeconds)
    : host_(std::move(host)), port_(port), timeoutSeconds_(timeoutSeconds) {}

RedisConnection::~RedisConnection() {
  if (context_) redisFree(context_);
}

bool RedisConnection::Connect() {
  if (context_) return true;
  context_ = redisConnectWithTimeout(host_.c_str(), port_, ToTimeval(timeoutSeconds_));
  if (!context_ || context_->err) {
    Drop(context_ ? context_->errstr : "cannot allocate a Redis connection");
    return false;
  }
  redisSetTimeout(context_, ToTimeval(timeoutSeconds_));
  return true;
}

// Callers pass errstr, which lives inside the context: it has become a std::string by the time the
// context is freed here.
void RedisConnection::Drop(const std::string& why) {
  lastError_ = why;
  broken_ = true;
  if (context_) redisFree(context_);
  context_ = nullptr;
}

std::optional<RedisValue> RedisConnection::Command(const std::vector<std::string>& args) {
  auto replies = Pipeline({args});
  if (!replies) return std::nullopt;
  return std::move(replies->front());
}

std::optional<std::vector<RedisValue>> RedisConnection::Pipeline(
    const std::vector<std::vector<std::string>>& commands) {
  // Cleared on each call so that broken() speaks of this one. lastError_ is not cleared, so it
  // describes this call only after a nullopt.
  broken_ = false;
  if (!Connect()) return std::nullopt;
  for (const auto& args : commands) {
    // hiredis formats the command into its own buffer, so these arrays may go at the end of the
    // iteration. The first redisGetReply below does the sending.
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& arg : args) {
      argv.push_back(arg.data());
      lengths.push_back(arg.size());
    }
    if (redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(),
                               lengths.data()) != REDIS_OK) {
      Drop(context_->errstr);
      return std::nullopt;
    }
  }
  std::vector<RedisValue> values;
  std::optional<std::string> commandError;
  for (size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
      // The connection's state is unknown now: never reuse it.
      Drop(context_->errstr[0] ? context_->errstr : "no reply from Redis");
      return std::nullopt;
    }
    ReplyPtr reply(static_cast<redisReply*>(raw));
    values.push_back(ToRedisValue(reply.get()));
    // Reading goes on after an error reply: replies left unread would be taken for the answers to
    // the next call. The first error is the one reported.
    if (values.back().kind == RedisValue::Kind::Error && !commandError)
      commandError = values.back().text;
  }
  if (commandError) {
    lastError_ = *commandError;
    return std::nullopt;
  }
  return values;
}

}  // namespace lb
