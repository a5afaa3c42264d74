#pragma once
// Worker threads that turn art files into surfaces: SVG rasterised into a box of pixels (or read
// back from the disk cache), bitmaps decoded at their own size. The main thread asks for jobs,
// collects finished surfaces and uploads them; it never rasterises while a worker can. With no
// workers every job runs on the thread that completes it.

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/sdl/ArtDiskCache.h"

enum class ArtCoverage { Mixed, Opaque, Clear };

struct ArtJob {
  std::string path;  // relative to the assets folder
  int boxWidth = 0;  // SVG: the box the art is fitted into; 0 x 0 for bitmaps
  int boxHeight = 0;
  bool guess = false;  // the size is an estimate made before the art was ever drawn
};

struct ArtResult {
  ArtJob job;
  SDL_Surface* surface = nullptr;  // ARGB8888; null on failure
  ArtCoverage coverage = ArtCoverage::Mixed;
  bool rasterised = false;  // SVG work was done (not read from the disk cache)
  std::string error;        // the log line when there is no surface
  std::string warning;      // a damaged disk cache entry that was made again, a full disk
};

class ArtWorkers {
 public:
  // Finished surfaces waiting for the main thread and the pictures of running jobs together
  // stay within `maxHeldBytes` (a larger job runs alone), so art made far ahead of its upload
  // does not pile up in memory and several large pictures are not made at once.
  ArtWorkers(std::string assetsRoot, ArtDiskCacheOptions diskCache, int threads,
             size_t maxHeldBytes = size_t{24} << 20);
  ~ArtWorkers();
  ArtWorkers(const ArtWorkers&) = delete;
  ArtWorkers& operator=(const ArtWorkers&) = delete;

  // Queues a job; `urgent` ones (drawn now) go before those made ahead.
  void Add(ArtJob job, bool urgent);
  // Returns once no job for `path` is queued or running: a queued one runs on this thread.
  void Complete(const std::string& path);
  // Runs the first queued job on this thread (where there are no workers); false when none is.
  bool RunNext();
  // Takes the finished results (the caller owns their surfaces): all, or the oldest one.
  std::vector<ArtResult> TakeFinished();
  std::optional<ArtResult> TakeOne();
  // Jobs queued, running or finished but not yet taken.
  int Outstanding() const;

  // The work of one job, on any thread.
  static ArtResult Run(const ArtJob& job, const std::string& assetsRoot, const ArtDiskCache& disk);

 private:
  void WorkerLoop();
  static size_t CostOf(const ArtJob& job);
  bool MayStart(const ArtJob& job) const;  // under the lock

  const std::string assetsRoot_;
  const ArtDiskCache disk_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<ArtJob> queue_;
  std::unordered_multiset<std::string> running_;
  std::deque<ArtResult> finished_;
  size_t finishedBytes_ = 0;
  size_t inFlightBytes_ = 0;
  const size_t maxHeldBytes_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
