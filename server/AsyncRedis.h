#pragma once
// One connection to Redis on an event loop (hiredis' libevent adapter) carrying any number of
// batches of commands at once: they are pipelined, and their replies come back in order. A batch
// not answered within the timeout breaks the connection, which fails every batch on it; the next
// batch connects again. Used by its loop's thread only.

#include <event2/event.h>
#include <hiredis/async.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/Redis.h"

namespace lb {

using RedisCommands = std::vector<std::vector<std::string>>;

// What a batch of commands got.
struct RedisResult {
  std::vector<RedisValue> replies;  // in order; an error answered is a reply of kind Error
  std::string error;                // the first error answered, or why the connection failed
  bool broken = false;              // not every reply came: no connection, cut off, too late
  bool ok() const { return !broken && error.empty(); }
};

class AsyncRedis {
 public:
  using Done = std::function<void(RedisResult&&)>;

  AsyncRedis(event_base* base, RedisAddress address, double timeoutSeconds);
  // What is still in flight fails as broken.
  ~AsyncRedis();
  AsyncRedis(const AsyncRedis&) = delete;
  AsyncRedis& operator=(const AsyncRedis&) = delete;

  // Sends `commands` at once; `done` gets their replies (at once when no connection can be made).
  void Send(const RedisCommands& commands, Done done);
  const RedisAddress& address() const { return address_; }
  std::size_t inFlight() const { return batches_.size(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Batch {
    std::size_t expected = 0, received = 0;
    RedisResult result;
    Done done;
    Clock::time_point deadline;
  };
  bool Connect();
  // Closes the connection: every batch on it fails with `why`.
  void Break(const std::string& why);
  // hiredis is done with `context` (it frees it): the next batch connects again.
  void Forget(const redisAsyncContext* context);
  void Arrived(const redisAsyncContext* context, const redisReply* reply);
  void ArmTimer();
  static void OnReply(redisAsyncContext* context, void* reply, void* self);
  static void OnConnect(const redisAsyncContext* context, int status);
  static void OnDisconnect(const redisAsyncContext* context, int status);
  static void OnTimer(evutil_socket_t, short, void* self);

  event_base* base_;
  RedisAddress address_;
  std::chrono::duration<double> timeout_;
  redisAsyncContext* context_ = nullptr;
  std::string brokenBecause_;
  event* timer_;
  std::deque<std::unique_ptr<Batch>> batches_;  // in the order their replies come
};

}  // namespace lb
