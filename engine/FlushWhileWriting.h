#pragma once
// Flushes a large file to the disk on a helper thread while the rest of it is still being
// written, so the closing fsync finds little left to do: on a slow disk that fsync was most of
// the time of a large save. It adds flushes, never removes one: the writer still ends with its
// own fsync, which alone makes the file durable. Files smaller than one step (most of what the
// game stores) never start the thread, nor do files on a file system held in memory, which has
// nothing to flush. Where threads or the flush are not to be had (the browser build, other
// systems), nothing is done early.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class FlushWhileWriting {
 public:
  static constexpr std::size_t kDefaultStep = std::size_t(2) << 20;

  // `fd` must stay open until Stop() has returned.
  explicit FlushWhileWriting(int fd, std::size_t step = kDefaultStep);
  FlushWhileWriting(const FlushWhileWriting&) = delete;
  FlushWhileWriting& operator=(const FlushWhileWriting&) = delete;
  ~FlushWhileWriting() { Stop(); }

  // After each piece written to the file: flushes once a step more has been written.
  void Wrote(std::size_t bytes);

  // The errno of a flush that failed so far, or 0. A failure must fail the write: once a flush
  // has reported it, the closing fsync may not.
  int Failure() const { return failure_.load(); }

  // Waits for the flush under way, if any, and starts no other. Returns Failure().
  int Stop();

 private:
  void Run();

  const int fd_;
  const std::size_t step_;
  std::size_t written_ = 0;
  std::size_t announced_ = 0;  // written_ when the flushing thread was last told
  // No flushing thread (none could be started, or there is nothing to flush to): the closing
  // fsync does it all.
  bool threadless_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t writtenSoFar_ = 0;  // written_, as the flushing thread sees it
  bool stopping_ = false;
  std::atomic<int> failure_ = 0;
  std::thread flusher_;
};
