#include "engine/sdl/ArtWorkers.h"

#include <SDL_image.h>

#include <cstdint>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/RegularFile.h"

namespace {
constexpr uint64_t kMostArtBytes = uint64_t{64} << 20;  // far above any picture the game ships

size_t BytesOf(const ArtResult& r) {
  return r.surface ? static_cast<size_t>(r.surface->pitch) * r.surface->h : 0;
}

bool IsVector(const std::string& path) {
  return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

// Backgrounds cover every pixel and the base state of a clothing category covers none: the
// software renderer saves most of a frame by copying the first without blending and skipping
// the second.
ArtCoverage CoverageOf(const SDL_Surface* s) {
  bool opaque = true, clear = true;
  for (int y = 0; y < s->h && (opaque || clear); ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 alpha = row[x] >> 24;
      opaque = opaque && alpha == 0xff;
      clear = clear && alpha == 0;
    }
  }
  return opaque ? ArtCoverage::Opaque : clear ? ArtCoverage::Clear : ArtCoverage::Mixed;
}

}  // namespace

ArtWorkers::ArtWorkers(std::string assetsRoot, ArtDiskCacheOptions diskCache, int threads,
                       size_t maxHeldBytes)
    : assetsRoot_(std::move(assetsRoot)), disk_(std::move(diskCache)), maxHeldBytes_(maxHeldBytes) {
#ifdef __GLIBC__
  // Surfaces are made on one thread and freed on another: with glibc's adaptive threshold large
  // ones would come from per-thread heaps that keep the freed memory. Mapped, they are returned.
  if (threads > 0) mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  for (int i = 0; i < threads; ++i)
    threads_.emplace_back([this] {
      WorkerLoop();
      SDL_TLSCleanup();  // not SDL's thread: its error texts would outlive it
    });
}

ArtWorkers::~ArtWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  for (ArtResult& r : finished_) SDL_FreeSurface(r.surface);
}

void ArtWorkers::Add(ArtJob job, bool urgent) {
  {
    std::lock_guard lock(mutex_);
    if (urgent)
      queue_.push_front(std::move(job));
    else
      queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

// What a job holds while it runs: the rasterised picture and its converted copy.
size_t ArtWorkers::CostOf(const ArtJob& job) {
  return size_t(std::max(0, job.boxWidth)) * size_t(std::max(0, job.boxHeight)) * 4 * 2;
}

bool ArtWorkers::MayStart(const ArtJob& job) const {
  if (finishedBytes_ >= maxHeldBytes_) return false;
  // A job larger than the whole allowance runs alone.
  return inFlightBytes_ == 0 || finishedBytes_ + inFlightBytes_ + CostOf(job) <= maxHeldBytes_;
}

void ArtWorkers::WorkerLoop() {
#ifdef __linux__
  // Art made ahead must not take the CPU from the frame (nor from a GL driver's own threads,
  // which draw it): on a busy machine the main thread comes first.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || (!queue_.empty() && MayStart(queue_.front())); });
    if (stopping_) return;
    ArtJob job = std::move(queue_.front());
    queue_.pop_front();
    auto running = running_.insert(job.path);
    const size_t cost = CostOf(job);
    inFlightBytes_ += cost;
    lock.unlock();
    ArtResult result = Run(job, assetsRoot_, disk_);
    lock.lock();
    inFlightBytes_ -= cost;
    running_.erase(running);
    finishedBytes_ += BytesOf(result);
    finished_.push_back(std::move(result));
    done_.notify_all();
    wake_.notify_all();  // room for a job that waited for this one's memory
  }
}

void ArtWorkers::Complete(const std::string& path) {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto queued =
        std::find_if(queue_.begin(), queue_.end(), [&](const ArtJob& j) { return j.path == path; });
    if (queued != queue_.end()) {
      ArtJob job = std::move(*queued);
      queue_.erase(queued);
      lock.unlock();
      ArtResult result = Run(job, assetsRoot_, disk_);
      lock.lock();
      finishedBytes_ += BytesOf(result);
      finished_.push_back(std::move(result));
      continue;
    }
    if (!running_.count(path)) return;
    done_.wait(lock);
  }
}

bool ArtWorkers::RunNext() {
  std::unique_lock lock(mutex_);
  if (queue_.empty()) return false;
  ArtJob job = std::move(queue_.front());
  queue_.pop_front();
  lock.unlock();
  ArtResult result = Run(job, assetsRoot_, disk_);
  lock.lock();
  finishedBytes_ += BytesOf(result);
  finished_.push_back(std::move(result));
  return true;
}

std::vector<ArtResult> ArtWorkers::TakeFinished() {
  std::vector<ArtResult> out;
  {
    std::lock_guard lock(mutex_);
    for (ArtResult& r : finished_) out.push_back(std::move(r));
    finished_.clear();
    finishedBytes_ = 0;
  }
  wake_.notify_all();
  return out;
}

std::optional<ArtResult> ArtWorkers::TakeOne() {
  std::optional<ArtResult> out;
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return out;
    out = std::move(finished_.front());
    finished_.pop_front();
    finishedBytes_ -= BytesOf(*out);
  }
  wake_.notify_all();
  return out;
}

int ArtWorkers::Outstanding() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queue_.size() + running_.size() + finished_.size());
}

ArtResult ArtWorkers::Run(const ArtJob& job, const std::string& assetsRoot,
                          const ArtDiskCache& disk) {
  ArtResult result;
  result.job = job;
  // Only a regular file is read: a FIFO would block this worker, and the frame waiting for it.
  std::string why;
  std::optional<std::string> bytes =
      ReadRegularFile(assetsRoot + "/" + job.path, &why, kMostArtBytes);
  if (!bytes) {
    result.error = "Sprite could not be opened: " + job.path + " (" + why + ")";
    return result;
  }
  const std::string data = std::move(*bytes);
  const bool vector = IsVector(job.path);
  const uint64_t hash = vector ? ArtDiskCache::Hash(data) : 0;
  if (vector && disk.enabled()) {
    bool unreadable = false;
    // Read straight into the surface that goes to the main thread: no other copy of it.
    SDL_Surface* surface = nullptr;
    const auto destination = [&](int width, int height) -> uint32_t* {
      surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (surface && surface->pitch == width * 4) return static_cast<uint32_t*>(surface->pixels);
      return nullptr;
    };
    if (disk.Load(hash, job.boxWidth, job.boxHeight, destination, &unreadable)) {
      result.surface = surface;
      result.coverage = CoverageOf(result.surface);
      return result;
    }
    SDL_FreeSurface(surface);
    if (unreadable)
      result.warning = "Art cache entry was unreadable and is made again: " + job.path;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SDL_Surface* decoded = nullptr;
  if (vector) {
    // The SVG loader keeps the art's aspect ratio inside the box and does not close the stream.
    decoded = IMG_LoadSizedSVG_RW(rw, job.boxWidth, job.boxHeight);
    SDL_RWclose(rw);
    result.rasterised = true;
  } else {
    decoded = IMG_Load_RW(rw, 1);
  }
  if (!decoded) {
    result.error = "Sprite could not be decoded: " + job.path + " (" + IMG_GetError() + ")";
    return result;
  }
  result.surface = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (!result.surface) {
    result.error = "Sprite could not be converted: " + job.path + " (" + SDL_GetError() + ")";
    return result;
  }
  result.coverage = CoverageOf(result.surface);
  if (vector && disk.enabled() &&
      disk.Store(hash, job.boxWidth, job.boxHeight, result.surface->pixels, result.surface->w,
                 result.surface->h, result.surface->pitch) == ArtDiskCache::Stored::LowOnSpace &&
      disk.FirstTimeLowOnSpace())
    result.warning =
        "Art cache: the disk is nearly full, so rasterised art is not kept for the "
        "next start (the player's own files need the space)";
  return result;
}
