#include "engine/sdl/TextureCache.h"

#include <SDL.h>

#include "engine/RegularFile.h"
#include "engine/ReplaceFile.h"
#include "engine/sdl/ArtSizes.h"
#include "engine/sdl/DrawnCopy.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {
// A picture's longest side. A GPU scales art up for free, so its textures stay within what every
// phone's GPU takes. The software renderer scales on every draw: a background stretched from 2048
// to a 2340 or 3120 pixel tall screen cost more than the rest of the frame, so its art is made as
// large as the tallest phones show it (a covering background is 1755 x 3120 at 1440 x 3120).
constexpr int kMaxSide = 2048;
constexpr int kMaxSideSoftware = 4096;
constexpr uint64_t kMostSizesBytes = uint64_t{4} << 20;  // far more lines than there is art
constexpr float kTolerance = 1.02f;  // drawn this much larger than made still counts as made
constexpr float kGrowth = 1.19f;     // art that outgrows its texture is made this much larger
constexpr long kRecentFrames = 120;  // drawn this recently: kept whatever the budget
constexpr size_t kRemakeSmallerBytes = size_t{1} << 20;
constexpr float kMaxEstimateBytes = 2 << 20;  // art never drawn yet is first made at most this big
constexpr long kSteadyFrames = 3;  // drawn at one size this many frames running: copied at it
constexpr size_t kMaxCopies = 8;   // sizes of one picture (a panel stretched to several strips)
constexpr float kSnap = 1.5f;      // drawn this close to a texture's size it is copied 1:1

bool IsVector(const std::string& path) {
  return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

}  // namespace

int TextureCache::Side(float pixels) const {
  const int most = options_.softwareRenderer ? kMaxSideSoftware : kMaxSide;
  return std::clamp(static_cast<int>(std::ceil(pixels - 0.01f)), 1, most);
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::string assetsRoot, ILog& log,
                           TextureCacheOptions options)
    : renderer_(renderer),
      assetsRoot_(std::move(assetsRoot)),
      log_(log),
      options_(std::move(options)),
      workers_(assetsRoot_,
               ArtDiskCacheOptions{options_.diskCacheFolder, options_.diskCacheMaxBytes,
                                   options_.diskCacheMinFreeBytes},
               std::max(0, options_.workerThreads)) {
  // Making art ahead on this thread, a run that did not ask to wait draws a picture at the size
  // it has while its larger version waits its turn: made in the frame, the pictures a scene's
  // first frame draws larger than their estimates held that frame for a quarter of a second.
  waitForLarger_ = options_.waitForArt || !MakesAheadHere();
  if (options_.workerThreads <= 0) options_.waitForArt = true;
  LoadSizes();
}

TextureCache::~TextureCache() {
  uploading_.reset();
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (Copy& c : entry.copies) SDL_DestroyTexture(c.texture);
  }
  for (ArtResult& r : ready_) SDL_FreeSurface(r.surface);
  for (ArtResult& r : workers_.TakeFinished()) SDL_FreeSurface(r.surface);
  if (softDot_) SDL_DestroyTexture(softDot_);
}

TextureCache::Entry& TextureCache::EntryOf(const std::string& path) {
  return entries_[path];
}

void TextureCache::Request(const std::string& path, Entry& entry, Size size, bool guess,
                           bool urgent) {
  entry.pending = size;
  entry.pendingJob = true;
  workers_.Add(ArtJob{path, size.w, size.h, guess}, urgent);
}

SDL_Texture* TextureCache::Get(const std::string& path, float pixelWidth, float pixelHeight) {
  if (path.empty() || failed_.count(path)) return nullptr;
  const bool vector = IsVector(path);
  const Size wanted{Side(pixelWidth), Side(pixelHeight)};
  for (int round = 0; round < 2; ++round) {
    Entry& e = EntryOf(path);
    e.lastFrame = frame_;
    if (e.listed && e.order != recency_.begin()) {
      recency_.erase(e.order);
      recency_.push_front(path);
      e.order = recency_.begin();
    }
    Size make{};
    if (!vector) {
      if (!e.texture && !e.pendingJob) make = {0, 0}, Request(path, e, make, false, true);
    } else {
      Size& drawn = drawnSizes_[path];
      if (!e.texture) {
        drawn = {std::max(drawn.w, wanted.w), std::max(drawn.h, wanted.h)};
        if (!e.pendingJob) make = drawn;
      } else {
        const float grow = std::max(wanted.w / static_cast<float>(e.box.w),
                                    wanted.h / static_cast<float>(e.box.h));
        if (grow > kTolerance) {
          // A first drawn size replaces an estimate as it is; art that keeps growing (a card
          // coming to the front) takes steps, so it is made a few times rather than every frame.
          make = e.guess ? wanted
                         : Size{Side(e.box.w * std::max(grow, kGrowth)),
                                Side(e.box.h * std::max(grow, kGrowth))};
        } else if (e.guess && MayBeMadeSmaller(e, wanted)) {
          // A large estimate drawn at most half its size (a background's thumbnail): EndFrame
          // makes it again at the largest size the frame drew it.
          e.drawnSinceGuess = {std::max(e.drawnSinceGuess.w, wanted.w),
                               std::max(e.drawnSinceGuess.h, wanted.h)};
        } else {
          e.guess = false;  // drawn no larger than made: this texture serves
          e.drawnSinceGuess = {};
          drawn = {std::max(drawn.w, e.box.w), std::max(drawn.h, e.box.h)};
        }
      }
      const bool covered =
          e.pendingJob && e.pending.w * kTolerance >= make.w && e.pending.h * kTolerance >= make.h;
      if (make.w > 0 && !covered) Request(path, e, make, false, true);
    }
    if (!options_.waitForArt || !e.pendingJob || (e.texture && !waitForLarger_)) {
      if (!e.texture && !failed_.count(path)) missedThisFrame_.push_back(path);
      return e.texture;
    }
    workers_.Complete(path);
    for (ArtResult& r : workers_.TakeFinished()) ready_.push_back(std::move(r));
    for (bool arrived = false; !ready_.empty(); ready_.pop_front())
      Advance(ready_.front(), true, arrived);
    if (failed_.count(path)) return nullptr;
  }
  return EntryOf(path).texture;
}

void TextureCache::JobDone(Entry& e, const ArtJob& job) {
  if (e.pendingJob && job.boxWidth == e.pending.w && job.boxHeight == e.pending.h)
    e.pendingJob = false;
}

// Bookkeeping of a result taken up for upload. False when it brings no texture (it failed, or
// the texture there is as good); its surface is then freed.
bool TextureCache::Arrive(ArtResult& result) {
  const std::string& path = result.job.path;
  Entry& e = EntryOf(path);
  if (!result.warning.empty()) log_.Warning(result.warning);
  if (!result.surface) {
    JobDone(e, result.job);
    if (failed_.insert(path).second) log_.Error(result.error);
    return false;
  }
  if (result.rasterised)
    ++rasterisations_;
  else if (IsVector(path))
    ++diskHits_;
  const Size box{result.job.boxWidth, result.job.boxHeight};
  const bool better =
      !e.texture || (e.guess && !result.job.guess) || box.w * box.h > e.box.w * e.box.h;
  if (!better) {
    JobDone(e, result.job);
    SDL_FreeSurface(result.surface);
    result.surface = nullptr;
  }
  return better;
}

void TextureCache::UploadFailed(ArtResult& result, const std::string& why) {
  const std::string& path = result.job.path;
  JobDone(EntryOf(path), result.job);
  SDL_FreeSurface(result.surface);
  result.surface = nullptr;
  if (failed_.insert(path).second)
    log_.Error("Sprite texture could not be made: " + path + " (" + why + ")");
}

void TextureCache::Install(ArtResult& result, SDL_Texture* texture) {
  const std::string& path = result.job.path;
  Entry& e = EntryOf(path);
  JobDone(e, result.job);
  const Size size{result.surface->w, result.surface->h};
  SDL_FreeSurface(result.surface);
  result.surface = nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (e.texture) ReleaseTexture(e);
  e.texture = texture;
  owners_[texture] = path;
  e.size = size;
  e.box = {result.job.boxWidth, result.job.boxHeight};
  e.guess = result.job.guess;
  bytes_ += static_cast<size_t>(size.w) * size.h * 4;
  if (result.coverage != ArtCoverage::Mixed) coverage_[texture] = result.coverage;
  if (!e.listed) {
    recency_.push_front(path);
    e.order = recency_.begin();
    e.listed = true;
  }
}

SDL_Texture* TextureCache::MakeTexture(const SDL_Surface* surface) {
  if (!options_.softwareRenderer)
    return SDL_CreateTextureFromSurface(renderer_, const_cast<SDL_Surface*>(surface));
  SDL_Texture* texture = SDL_CreateTexture(renderer_, surface->format->format,
                                           SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
  if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  return texture;
}

bool TextureCache::Advance(ArtResult& result, bool whole, bool& arrived) {
  if (!uploading_) {
    if (!Arrive(result)) return true;
    SDL_Surface* surface = result.surface;
    if (whole || static_cast<size_t>(surface->pitch) * surface->h <= options_.uploadBandBytes) {
      if (SDL_Texture* texture = MakeTexture(surface)) {
        Install(result, texture);
        arrived = true;
      } else {
        UploadFailed(result, SDL_GetError());
      }
      return true;
    }
    // Making the texture costs the GL driver several milliseconds for a screen-sized one: the
    // frame's allowance decides whether the first band follows at once.
    uploading_ = std::make_unique<BandedUpload>(
        renderer_, surface, options_.uploadBandBytes,
        options_.softwareRenderer ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC);
    if (!whole && uploading_->error().empty()) return false;
  }
  // Only a frame's upload gets here (`whole` went up in one piece above): one band per call.
  if (!uploading_->Step()) return false;
  if (SDL_Texture* texture = uploading_->Take()) {
    Install(result, texture);
    arrived = true;
  } else {
    UploadFailed(result, uploading_->error());
  }
  uploading_.reset();
  return true;
}

bool TextureCache::MakesAheadHere() const {
  return options_.workerThreads <= 0 && options_.makeAheadWithoutWorkers;
}

bool TextureCache::UploadFinished() {
  const auto start = std::chrono::steady_clock::now();
  bool worked = false, arrived = false;
  for (;;) {
    const double spent =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Where art is made ahead on this thread, the making counts in the allowance too.
    const double allowance = MakesAheadHere() ? options_.makeMsPerFrame + options_.uploadMsPerFrame
                                              : options_.uploadMsPerFrame;
    if (worked && (MakesAheadHere() || !options_.waitForArt) && spent >= allowance) break;
    if (ready_.empty()) {
      std::optional<ArtResult> r = workers_.TakeOne();
      if (!r && MakesAheadHere() && workers_.RunNext()) r = workers_.TakeOne();
      if (!r) break;
      ready_.push_back(std::move(*r));
    }
    worked = true;
    if (Advance(ready_.front(), options_.waitForArt, arrived)) ready_.pop_front();
  }
  return arrived;
}

bool TextureCache::Busy() const {
  return !ready_.empty() || workers_.Outstanding() > 0;
}

bool TextureCache::Ready(const std::string& scene) const {
  if (!MakesAheadHere() && (options_.waitForArt || options_.workerThreads <= 0)) return true;
  auto declared = declared_.find(scene);
  if (declared == declared_.end()) return true;
  return std::all_of(declared->second.begin(), declared->second.end(), [&](const DeclaredArt& a) {
    if (a.path.empty() || failed_.count(a.path) || (MakesAheadHere() && !a.shownAtStart))
      return true;
    auto it = entries_.find(a.path);
    return it != entries_.end() && it->second.texture;
  });
}

void TextureCache::Prepare(const std::string& scene, const std::vector<DeclaredArt>& art) {
  declared_[scene] = art;
  if (scene != shownScene_) nextScene_ = scene;
  RebuildKept();
  if (options_.workerThreads <= 0 && !MakesAheadHere()) return;  // art is made when drawn
  std::vector<const DeclaredArt*> shownWhole;
  // What the scene shows at its start is made first, before what earlier scenes left to make
  // (the rest of the last scene's list items).
  std::vector<const DeclaredArt*> order;
  for (const DeclaredArt& a : art)
    if (a.shownAtStart) order.push_back(&a);
  for (const DeclaredArt& a : art)
    if (!a.shownAtStart) order.push_back(&a);
  for (const DeclaredArt* declared : order) {
    const DeclaredArt& a = *declared;
    if (a.path.empty() || failed_.count(a.path)) continue;
    Entry& e = EntryOf(a.path);
    if (e.texture || e.pendingJob) continue;
    if (!IsVector(a.path)) {
      Request(a.path, e, Size{0, 0}, false, a.shownAtStart);
    } else if (auto it = drawnSizes_.find(a.path); it != drawnSizes_.end() && it->second.w > 0) {
      Request(a.path, e, it->second, false, a.shownAtStart);
    } else if (a.width > 0 && a.height > 0) {
      // Never drawn yet: one local unit is about one pixel of the logical screen. Large art is
      // estimated smaller: of a scene's backgrounds one is shown whole and the others as
      // thumbnails at most, and the one shown is made again at its size when first drawn.
      const float area = a.width * a.height * 4;
      const float shrink = area > kMaxEstimateBytes ? std::sqrt(kMaxEstimateBytes / area) : 1.0f;
      Request(a.path, e, Size{Side(a.width * shrink), Side(a.height * shrink)}, true,
              a.shownAtStart);
      // The software renderer would scale the estimate up on every draw; a GPU does so for free.
      if (shrink < 1 && a.shownWidth > 0 && a.shownHeight > 0 && options_.softwareRenderer)
        shownWhole.push_back(&a);
    }
  }
  // The background is also made at the size it is shown, after the rest of the scene's art: the
  // estimate, made quickly, stands in for it if the scene comes before it is done.
  for (const DeclaredArt* a : shownWhole)
    Request(a->path, EntryOf(a->path), Size{Side(a->shownWidth), Side(a->shownHeight)}, true,
            false);
}

void TextureCache::SceneShown(const std::string& scene) {
  shownScene_ = scene;
  if (nextScene_ == scene) nextScene_.clear();
  RebuildKept();
}

void TextureCache::RebuildKept() {
  kept_.clear();
  keptBytes_ = 0;
  for (const std::string* scene : {&shownScene_, &nextScene_}) {
    auto it = declared_.find(*scene);
    if (it == declared_.end()) continue;
    for (const DeclaredArt& a : it->second) {
      if (!kept_.insert(a.path).second) continue;
      auto drawn = drawnSizes_.find(a.path);
      const double w = drawn != drawnSizes_.end() ? drawn->second.w : a.width;
      const double h = drawn != drawnSizes_.end() ? drawn->second.h : a.height;
      keptBytes_ += static_cast<size_t>(std::max(0.0, w * h * 4));
    }
  }
}

size_t TextureCache::budget() const {
  return std::max(options_.minimumBudgetBytes, keptBytes_ + keptBytes_ / 8);
}

void TextureCache::ReleaseTexture(Entry& entry) {
  DropCopies(entry, frame_ + 1);
  entry.candidates.clear();
  bytes_ -= static_cast<size_t>(entry.size.w) * entry.size.h * 4;
  coverage_.erase(entry.texture);
  owners_.erase(entry.texture);
  SDL_DestroyTexture(entry.texture);
  entry.texture = nullptr;
}

void TextureCache::ReleaseCopy(const Copy& copy) {
  bytes_ -= static_cast<size_t>(copy.size.w) * copy.size.h * 4;
  coverage_.erase(copy.texture);
  SDL_DestroyTexture(copy.texture);
}

void TextureCache::Drop(const std::string& path, Entry& entry) {
  ReleaseTexture(entry);
  entry.size = {};
  entry.box = {};
  entry.guess = false;
  recency_.erase(entry.order);
  entry.listed = false;
  (void)path;
}

bool TextureCache::MayBeMadeSmaller(const Entry& e, Size wanted) const {
  // Without workers the drawing thread would make it again, in a frame.
  if (options_.workerThreads <= 0) return false;
  const size_t madeBytes = static_cast<size_t>(e.size.w) * e.size.h * 4;
  return madeBytes >= kRemakeSmallerBytes && wanted.w * 2 <= e.box.w && wanted.h * 2 <= e.box.h;
}

// Large art made at an estimate and, in this frame, drawn at most half as wide and half as high
// is made again at the drawn size: six backgrounds made at the screen's size for the thumbnails
// of a list would hold 48 MB.
void TextureCache::SettleEstimates() {
  for (auto& [path, e] : entries_) {
    if (!e.guess || !e.texture || e.pendingJob || e.drawnSinceGuess.w <= 0) continue;
    Size& drawn = drawnSizes_[path];
    drawn = {std::max(drawn.w, e.drawnSinceGuess.w), std::max(drawn.h, e.drawnSinceGuess.h)};
    e.drawnSinceGuess = {};
    Request(path, e, drawn, false, false);
  }
}

void TextureCache::DropCopies(Entry& e, long unusedSince) {
  DropCopiesWhere(e, [&](const Copy& c) { return c.lastFrame < unusedSince; });
}

void TextureCache::DropCopiesWhere(Entry& e, const std::function<bool(const Copy&)>& gone) {
  for (Copy& c : e.copies)
    if (gone(c)) ReleaseCopy(c);
  std::erase_if(e.copies, gone);
}

SDL_Texture* TextureCache::AtDrawnSize(SDL_Texture* texture, float width, float height) {
  if (!options_.softwareRenderer) return texture;
  auto owner = owners_.find(texture);
  if (owner == owners_.end()) return texture;
  Entry& e = entries_.at(owner->second);
  // The renderer drops the fractions of a drawn size before it scales to it.
  const Size size{static_cast<int>(width), static_cast<int>(height)};
  if ((std::abs(width - e.size.w) < kSnap && std::abs(height - e.size.h) < kSnap) || size.w < 1 ||
      size.h < 1)
    return texture;  // already copied 1:1
  for (Copy& c : e.copies)
    if (c.size.w == size.w && c.size.h == size.h) {
      c.lastFrame = frame_;
      return c.texture;
    }
  if (size.w > e.size.w || size.h > e.size.h) return StandInAt(e, size);
  auto candidate = std::find_if(e.candidates.begin(), e.candidates.end(), [&](const Candidate& c) {
    return c.size.w == size.w && c.size.h == size.h;
  });
  if (candidate == e.candidates.end()) {
    // Sizes drawn only once (an item growing as it flies) are forgotten after a frame.
    std::erase_if(e.candidates, [&](const Candidate& c) { return c.lastFrame < frame_ - 1; });
    e.candidates.push_back({size, frame_, frame_});
    return texture;
  }
  if (candidate->lastFrame < frame_ - 1) candidate->firstFrame = frame_;
  candidate->lastFrame = frame_;
  const bool steady = frame_ - candidate->firstFrame + 1 >= kSteadyFrames;
  const bool allowed =
      copiedThisFrame_ == 0 ||
      copiedThisFrame_ + static_cast<size_t>(size.w) * size.h <= options_.copyPixelsPerFrame;
  if (!steady || !allowed || e.pendingJob) return texture;
  e.candidates.erase(candidate);
  SDL_Texture* copy = MakeCopy(e, size);
  return copy ? copy : texture;
}

SDL_Texture* TextureCache::StandInAt(Entry& e, Size size) {
  // Larger than the texture and not on its way: meant to be drawn blurred (a backdrop).
  const bool madeLarger =
      e.pendingJob && size.w <= e.pending.w * kTolerance && size.h <= e.pending.h * kTolerance;
  const bool allowed =
      copiedThisFrame_ == 0 ||
      copiedThisFrame_ + static_cast<size_t>(size.w) * size.h <= options_.copyPixelsPerFrame;
  if (!madeLarger || !allowed) return e.texture;
  // One stand-in at a time: a picture growing as it is drawn gets a new one each frame.
  const Size made = e.size;
  DropCopiesWhere(e, [&](const Copy& c) { return c.size.w > made.w || c.size.h > made.h; });
  SDL_Texture* copy = MakeCopy(e, size);
  return copy ? copy : e.texture;
}

SDL_Texture* TextureCache::MakeCopy(Entry& e, Size size) {
  if (e.copies.size() >= kMaxCopies) {
    auto oldest =
        std::min_element(e.copies.begin(), e.copies.end(),
                         [](const Copy& a, const Copy& b) { return a.lastFrame < b.lastFrame; });
    std::swap(*oldest, e.copies.back());
    ReleaseCopy(e.copies.back());
    e.copies.pop_back();
  }
  SDL_Texture* copy = MakeDrawnCopy(renderer_, e.texture, size.w, size.h);
  if (!copy) return nullptr;
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  if (auto it = coverage_.find(e.texture); it != coverage_.end()) coverage_[copy] = it->second;
  e.copies.push_back({copy, size, frame_});
  bytes_ += static_cast<size_t>(size.w) * size.h * 4;
  copiedThisFrame_ += static_cast<size_t>(size.w) * size.h;
  ++copiesMade_;
  return copy;
}

void TextureCache::EndFrame() {
  SettleEstimates();
  copiedThisFrame_ = 0;
  std::sort(missedThisFrame_.begin(), missedThisFrame_.end());
  missedThisFrame_.erase(std::unique(missedThisFrame_.begin(), missedThisFrame_.end()),
                         missedThisFrame_.end());
  missedLastFrame_.swap(missedThisFrame_);
  missedThisFrame_.clear();
  for (auto& [path, e] : entries_)
    if (!e.copies.empty()) DropCopies(e, frame_ - kRecentFrames);
  const size_t limit = budget();
  // First what is neither declared by the scenes at hand nor drawn lately, oldest first; then,
  // only if that is not enough, anything not drawn in this frame.
  for (int pass = 0; pass < 2 && bytes_ > limit; ++pass) {
    const std::vector<std::string> oldestFirst(recency_.rbegin(), recency_.rend());
    for (const std::string& path : oldestFirst) {
      if (bytes_ <= limit) break;
      Entry& e = entries_.at(path);
      const bool evictable = pass == 0 ? !kept_.count(path) && e.lastFrame < frame_ - kRecentFrames
                                       : e.lastFrame != frame_;
      if (evictable) Drop(path, e);
    }
  }
  ++frame_;
}

std::string TextureCache::SizesFile() const {
  return options_.diskCacheFolder.empty() ? "" : options_.diskCacheFolder + "/sizes.txt";
}

void TextureCache::LoadSizes() {
  const std::string file = SizesFile();
  if (file.empty()) return;
  std::string error;  // no such file is the common case, and a bad one only loses sizes
  const std::optional<std::string> text = ReadRegularFile(file, &error, kMostSizesBytes);
  if (!text) return;
  for (const auto& [path, s] : ParseArtSizes(*text, Side(1e9f))) drawnSizes_[path] = {s.w, s.h};
}

void TextureCache::SaveSizes() const {
  const std::string file = SizesFile();
  if (file.empty()) return;
  ArtSizes sizes;
  for (const auto& [path, s] : drawnSizes_) sizes[path] = {s.w, s.h};
  const std::string text = FormatArtSizes(sizes);
  ReplaceOptions cache;
  cache.durable = false;
  std::string error;
  if (!ReplaceFile(
          file, [&](const PieceWriter& write) { write(text); }, cache, &error))
    log_.Warning("Art sizes could not be written: " + error);
}

bool TextureCache::IsOpaque(SDL_Texture* texture) const {
  auto it = coverage_.find(texture);
  return it != coverage_.end() && it->second == ArtCoverage::Opaque;
}

bool TextureCache::IsClear(SDL_Texture* texture) const {
  auto it = coverage_.find(texture);
  return it != coverage_.end() && it->second == ArtCoverage::Clear;
}

SDL_Texture* TextureCache::SoftDot() {
  if (softDot_) return softDot_;
  constexpr int kSize = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* pixels = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f, 0.0f, 1.0f);
      Uint8* p = pixels + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<Uint8>(edge * 255);
    }
  softDot_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (softDot_) SDL_SetTextureBlendMode(softDot_, SDL_BLENDMODE_BLEND);
  return softDot_;
}
