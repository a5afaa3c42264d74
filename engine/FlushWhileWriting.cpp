#include "engine/FlushWhileWriting.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
constexpr bool kFlushesWhileWriting = true;

// A file system in memory (/dev/shm, a tmpfs /tmp) has no disk to flush to: fsync returns at
// once there, and a flushing thread would only cost its wake-ups.
bool KeptInMemory(int fd) {
  struct statfs system {};
  return ::fstatfs(fd, &system) == 0 &&
         (system.f_type == TMPFS_MAGIC || system.f_type == RAMFS_MAGIC);
}
#else
constexpr bool kFlushesWhileWriting = false;

bool KeptInMemory(int) {
  return false;
}
#endif
}  // namespace

FlushWhileWriting::FlushWhileWriting(int fd, std::size_t step)
    : fd_(fd), step_(step), threadless_(kFlushesWhileWriting && KeptInMemory(fd)) {}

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
