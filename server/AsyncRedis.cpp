/*
 * Matches replies to batches purely by order, counting them off at the front of one deque while
 * one timer follows that front batch's deadline. Send opens a connection when there is none and
 * queues the batch; Arrived fills and finishes it. Failures take the same path as answers: Break
 * frees the connection, hiredis calls OnReply without a reply for each command still pending, and
 * Arrived ends those batches as broken.
 */
#include "server/AsyncRedis.h"

#include <hiredis/adapters/libevent.h>

#include <cmath>
#include <sstream>

namespace lb {

AsyncRedis::AsyncRedis(event_base* base, RedisAddress address, double timeoutSeconds)
    : base_(base),
      address_(std::move(address)),
      timeout_(timeoutSeconds),
      timer_(evtimer_new(base, OnTimer, this)) {}

AsyncRedis::~AsyncRedis() {
  // The connection goes before the timer, because failing the remaining batches runs Arrived,
  // which still calls ArmTimer on timer_.
  Break("the service is stopping");
  event_free(timer_);
}

bool AsyncRedis::Connect() {
  redisAsyncContext* context = redisAsyncConnect(address_.host.c_str(), address_.port);
  if (!context || context->err) {
    brokenBecause_ = context ? context->errstr : "cannot allocate a Redis connection";
    if (context) redisAsyncFree(context);
    return false;
  }
  context->data = this;
  redisLibeventAttach(context, base_);
  redisAsyncSetConnectCallback(context, OnConnect);
  redisAsyncSetDisconnectCallback(context, OnDisconnect);
  context_ = context;
  return true;
}

void AsyncRedis::Break(const std::string& why) {
  if (!context_) return;
  redisAsyncContext* context = context_;
  // Cleared before the free, which can run the callbacks of pending batches: a Send made from one
  // of them must open a new connection, not write to this one.
  context_ = nullptr;
  brokenBecause_ = why;
  redisAsyncFree(context);  // answers every command sent on it with no reply
}

void AsyncRedis::Forget(const redisAsyncContext* context) {
  // A late callback of an old connection must not drop the newer one that has taken its place.
  if (context_ == context) context_ = nullptr;
}

void AsyncRedis::Send(const RedisCommands& commands, Done done) {
  if (!context_ && !Connect()) {
    RedisResult failed;
    failed.broken = true;
    failed.error = brokenBecause_;
    done(std::move(failed));
    return;
  }
  auto batch = std::make_unique<Batch>();
  batch->done = std::move(done);
  batch->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout_);
  Batch& sent = *batch;
  batches_.push_back(std::move(batch));
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const auto& command : commands) {
    argv.clear();
    lengths.clear();
    for (const auto& arg : command) {
      argv.push_back(arg.data());
      lengths.push_back(arg.size());
    }
    if (redisAsyncCommandArgv(context_, OnReply, this, static_cast<int>(argv.size()), argv.data(),
                              lengths.data()) != REDIS_OK) {
      const std::string why = "cannot send to Redis: " + std::string(context_->c.errstr);
      if (sent.expected == 0) {
        // Nothing of it is on the connection: it gets no reply at all.
        Done unsent = std::move(sent.done);
        // This destroys the batch that `sent` refers to, which is why its callback was moved out
        // first.
        batches_.pop_back();
        Break(why);
        RedisResult failed;
        failed.broken = true;
        failed.error = why;
        unsent(std::move(failed));
      } else {
        // Each command already counted in `expected` comes back without a reply, and the last of
        // them finishes the batch.
        Break(why);
      }
      return;
    }
    ++sent.expected;
  }
  // With older batches waiting, the timer already runs for the front one, whose deadline is
  // earlier.
  if (batches_.size() == 1) ArmTimer();
}

void AsyncRedis::Arrived(const redisAsyncContext* context, const redisReply* reply) {
  if (batches_.empty()) return;
  Batch& batch = *batches_.front();
  if (!reply) {
    // The connection is going: hiredis answers what was sent on it with nothing, then frees it.
    Forget(context);
    batch.result.broken = true;
    if (batch.result.error.empty())
      batch.result.error = context->errstr[0]       ? std::string(context->errstr)
                           : brokenBecause_.empty() ? std::string("connection to Redis lost")
                                                    : brokenBecause_;
  } else {
    batch.result.replies.push_back(ToRedisValue(reply));
    const RedisValue& value = batch.result.replies.back();
    if (value.kind == RedisValue::Kind::Error && batch.result.error.empty())
      batch.result.error = value.text;
  }
  if (++batch.received < batch.expected) return;
  // Taken off the queue before its callback runs, so that a Send from the callback finds the deque
  // and the timer in order.
  std::unique_ptr<Batch> finished = std::move(batches_.front());
  batches_.pop_front();
  ArmTimer();
  finished->done(std::move(finished->result));
}

void AsyncRedis::ArmTimer() {
  if (batches_.empty()) {
    evtimer_del(timer_);
    return;
  }
  const double left = std::max(
      0.0, std::chrono::duration<double>(batches_.front()->deadline - Clock::now()).count());
  // With 1.25 s left this gives 1 s and 250000 µs; an overdue deadline was raised to 0 above.
  timeval in{};
  in.tv_sec = static_cast<time_t>(left);
  in.tv_usec = static_cast<suseconds_t>(std::fmod(left, 1.0) * 1e6);
  evtimer_add(timer_, &in);
}

void AsyncRedis::OnReply(redisAsyncContext* context, void* reply, void* self) {
  static_cast<AsyncRedis*>(self)->Arrived(context, static_cast<const redisReply*>(reply));
}

void AsyncRedis::OnConnect(const redisAsyncContext* context, int status) {
  if (status != REDIS_OK) static_cast<AsyncRedis*>(context->data)->Forget(context);
}

void AsyncRedis::OnDisconnect(const redisAsyncContext* context, int) {
  static_cast<AsyncRedis*>(context->data)->Forget(context);
}

void AsyncRedis::OnTimer(evutil_socket_t, short, void* self) {
  auto* redis = static_cast<AsyncRedis*>(self);
  if (redis->batches_.empty()) return;
  // A timer that fires slightly ahead of the deadline is set again for the rest instead of
  // breaking the connection.
  if (redis->batches_.front()->deadline > Clock::now()) return redis->ArmTimer();
  std::ostringstream why;
  why << "no answer from Redis within " << redis->timeout_.count() << " s";
  redis->Break(why.str());
}

}  // namespace lb
