#include "engine/FlushWhileWriting.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
constexpr bool kFlushesWhileWriting = true;
#else
constexpr bool kFlushesWhileWriting = false;
#endif
}  // namespace

void FlushWhileWriting::Wrote(std::size_t bytes) {
  written_ += bytes;
  // The flushing thread is woken once a step, not after every piece.
  if (!kFlushesWhileWriting || threadless_ || written_ - announced_ < step_) return;
  announced_ = written_;
  std::lock_guard lock(mutex_);
  writtenSoFar_ = written_;
  if (!flusher_.joinable()) {
    try {
      flusher_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      threadless_ = true;
      return;
    }
  }
  changed_.notify_one();
}

int FlushWhileWriting::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  if (flusher_.joinable()) flusher_.join();
  return Failure();
}

void FlushWhileWriting::Run() {
  std::size_t flushed = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stopping_ || writtenSoFar_ - flushed >= step_; });
    if (stopping_) return;
    const std::size_t upTo = writtenSoFar_;
    lock.unlock();
    // The whole file so far: what was written since this flush started waits for the next.
    const int result = ::fdatasync(fd_);
    const int reason = errno;
    lock.lock();
    if (result != 0) {
      failure_ = reason;
      return;
    }
    flushed = upTo;
  }
}
