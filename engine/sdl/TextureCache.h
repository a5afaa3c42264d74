#pragma once
// Textures of sprite assets, one per asset. Vector art (SVG) is rasterised once at the largest
// size it is drawn and scaled down by the renderer wherever it is drawn smaller (cards while the
// ring turns, an item while it flies), so the same picture is not rasterised again and again.
//
// The art of a scene is made ahead: `Prepare` is told what the next scene shows (while the
// current one still plays its transition) and worker threads rasterise it at the sizes it was
// last drawn (remembered in the disk cache's folder) or, the first time, at the art's own size.
// The main thread only uploads finished surfaces, a bounded amount per frame: a large one in
// bands over several frames, drawn only once every band is in. A sprite drawn before its
// texture is ready shows the size already made, or nothing yet; with `waitForArt`
// (scripted runs and tests, which must give the same frames every time) drawing waits instead.
//
// The cache holds at most the declared art of the scene shown and of the next one, plus what
// was drawn in the last two seconds, and never less than `minimumBudgetBytes`: art that several
// scenes share (UI, dolls) stays across scene changes.

#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/sdl/ArtWorkers.h"
#include "engine/sdl/BandedUpload.h"
#include "platform/Log.h"

struct SDL_Renderer;
struct SDL_Texture;

struct TextureCacheOptions {
  int workerThreads = 0;  // 0: rasterise on the drawing thread, when first drawn
  // Without worker threads (a browser), art announced ahead is still made ahead: on the drawing
  // thread, in UploadFinished, a frame's allowance (`makeMsPerFrame`) at a time, so a scene
  // that waits for it (see Ready) never makes its art in one frame.
  bool makeAheadWithoutWorkers = false;
  double makeMsPerFrame = 10;   // art made ahead there per frame (at least one picture)
  bool waitForArt = true;       // drawing waits for missing art instead of leaving it out
  std::string diskCacheFolder;  // rasterised art between launches; empty: none
  // The disk cache's bound, and the free space below which it writes nothing (see ArtDiskCache).
  uint64_t diskCacheMaxBytes = ArtDiskCacheOptions{}.maxBytes;
  uint64_t diskCacheMinFreeBytes = ArtDiskCacheOptions{}.minFreeBytes;
  size_t minimumBudgetBytes = size_t{64} << 20;
  double uploadMsPerFrame = 4;  // finished surfaces uploaded per frame (at least one band)
  size_t uploadBandBytes = size_t{1} << 20;  // a larger surface goes up in bands of about this
  // SDL's software renderer draws: textures are made streaming, which keeps their pixels
  // readable for drawing in perspective by hand (see PerspectiveCopy) and for copies at the
  // size a picture is steadily drawn at (see AtDrawnSize).
  bool softwareRenderer = false;
  size_t copyPixelsPerFrame = size_t{1} << 20;  // copies made per frame (at least one)
};

// Art a scene declares: its path and its size in local units.
struct DeclaredArt {
  std::string path;
  float width = 0, height = 0;
  // Shown at this size in pixels from the scene's first frame (its background); 0: not known.
  // The software renderer has it made at that size ahead, after the estimate.
  float shownWidth = 0, shownHeight = 0;
  bool shownAtStart = false;  // on an object the scene file has active: made first
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::string assetsRoot, ILog& log,
               TextureCacheOptions options = {});
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of asset `path` for drawing at about `pixelWidth` x `pixelHeight`; null when the
  // asset cannot be loaded (logged once per asset) or is not made yet.
  SDL_Texture* Get(const std::string& path, float pixelWidth, float pixelHeight);
  // What to draw for `texture` (from Get) drawn upright at `width` x `height` pixels. The
  // software renderer scales a picture on every draw, at about six times the cost of a 1:1
  // copy: a picture drawn smaller than its texture at the same size for a few frames in a row
  // (a doll part at rest, a panel stretched to a strip) gets a copy at that size, made once
  // from the texture, counted in the budget and dropped with it or after two seconds unused.
  // The copy has the size the renderer would scale to (the whole pixels of `width` and
  // `height`): drawn 1:1 where the scaled picture went, it shows the same pixels. A picture
  // drawn larger than made while its larger version is on the way (a scene's background in its
  // first frames, shown from the smaller picture made ahead) gets such a copy at once, one at a
  // time: a full screen scaled up costs more than making the copy. Returns that copy, or
  // `texture` itself (always without `softwareRenderer`).
  SDL_Texture* AtDrawnSize(SDL_Texture* texture, float width, float height);
  // A white disc with soft edges, for particles without a sprite.
  SDL_Texture* SoftDot();
  // Every pixel of the texture is opaque (it may be drawn without blending), or transparent
  // (drawing it changes nothing).
  bool IsOpaque(SDL_Texture* texture) const;
  bool IsClear(SDL_Texture* texture) const;

  // Starts making the art of `scene` ahead of its first frame.
  void Prepare(const std::string& scene, const std::vector<DeclaredArt>& art);
  // `scene` is shown now: its art and the next scene's are what the cache keeps.
  void SceneShown(const std::string& scene);
  // Uploads finished surfaces (within the per-frame allowance); true when a texture arrived,
  // which changes what is shown.
  bool UploadFinished();
  // Art still being made.
  bool Busy() const;
  // Every picture `scene` declared (see Prepare) has a texture, or cannot be made: its first
  // frame can show them all, also what its start steps bring out (the list opened first). Where
  // art is made ahead on the drawing thread (makeAheadWithoutWorkers) only the art the scene
  // file shows active counts, the rest being made as it is first drawn: making all of a
  // dress-up scene's 140 pictures a frame's allowance at a time would hold its transition for
  // seconds. Always true where drawing waits for art or makes it itself.
  bool Ready(const std::string& scene) const;
  // Drops least recently used textures while above the budget.
  void EndFrame();
  // Writes the remembered drawn sizes beside the disk cache.
  void SaveSizes() const;

  size_t bytes() const { return bytes_; }
  size_t budget() const;
  int rasterisations() const { return rasterisations_; }
  int copiesMade() const { return copiesMade_; }
  int diskHits() const { return diskHits_; }
  // The art the last frame drew nothing for because it was not made yet (not art that failed):
  // a scene's first frame should lack none.
  const std::vector<std::string>& missedLastFrame() const { return missedLastFrame_; }

 private:
  struct Size {
    int w = 0, h = 0;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    Size size;
    long lastFrame = -1;
  };
  struct Candidate {  // a size the texture is drawn at, not copied yet
    Size size;
    long firstFrame = 0, lastFrame = 0;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    Size size;             // of the texture
    Size box;              // the box it was made for (SVG fits its art inside, keeping the aspect)
    bool guess = false;    // made at an estimated size, before the art was drawn
    Size drawnSinceGuess;  // the largest it was drawn at in this frame, while `guess`
    Size pending;          // the size of the job that is out
    bool pendingJob = false;
    long lastFrame = -1;
    std::list<std::string>::iterator order;
    bool listed = false;
    std::vector<Copy> copies;  // of `texture` at sizes it is steadily drawn at
    std::vector<Candidate> candidates;
  };
  Entry& EntryOf(const std::string& path);
  // Whole pixels of a side `pixels` long, within the largest side art is made at.
  int Side(float pixels) const;
  void Request(const std::string& path, Entry& entry, Size size, bool guess, bool urgent);
  // Takes a finished result on: all the way with `whole`, else one band of a large surface.
  // True once it is done with (its texture arrived, or it brought none); `arrived` tells which.
  bool Advance(ArtResult& result, bool whole, bool& arrived);
  bool Arrive(ArtResult& result);
  SDL_Texture* MakeTexture(const SDL_Surface* surface);
  void Install(ArtResult& result, SDL_Texture* texture);
  void UploadFailed(ArtResult& result, const std::string& why);
  void JobDone(Entry& entry, const ArtJob& job);
  void Drop(const std::string& path, Entry& entry);
  // Gives back an entry's texture with its copies and everything kept about it.
  void ReleaseTexture(Entry& entry);
  void ReleaseCopy(const Copy& copy);
  SDL_Texture* MakeCopy(Entry& entry, Size size);
  void DropCopies(Entry& entry, long unusedSince);
  void DropCopiesWhere(Entry& entry, const std::function<bool(const Copy&)>& gone);
  // A copy of a picture drawn larger than it is made while its larger version is on the way.
  SDL_Texture* StandInAt(Entry& entry, Size size);
  void LoadSizes();
  void RebuildKept();
  bool MayBeMadeSmaller(const Entry& entry, Size wanted) const;
  bool MakesAheadHere() const;
  void SettleEstimates();
  std::string SizesFile() const;

  SDL_Renderer* renderer_;
  std::string assetsRoot_;
  ILog& log_;
  TextureCacheOptions options_;
  bool waitForLarger_ = true;  // drawing waits for a larger version of a picture it has
  ArtWorkers workers_;
  size_t bytes_ = 0;
  long frame_ = 0;
  int rasterisations_ = 0;
  int diskHits_ = 0;
  int copiesMade_ = 0;
  size_t copiedThisFrame_ = 0;  // pixels
  std::vector<std::string> missedThisFrame_, missedLastFrame_;
  std::unordered_map<SDL_Texture*, std::string> owners_;  // the asset of each entry's texture
  std::unordered_map<std::string, Entry> entries_;
  std::deque<ArtResult> ready_;              // finished, not yet uploaded
  std::unique_ptr<BandedUpload> uploading_;  // of the front of `ready_`, when in bands
  std::list<std::string> recency_;           // most recent first; only entries with a texture
  std::unordered_set<std::string> failed_;
  std::unordered_map<std::string, Size> drawnSizes_;  // the largest drawn size of each asset
  std::unordered_map<std::string, std::vector<DeclaredArt>> declared_;  // by scene
  std::string shownScene_, nextScene_;
  std::unordered_set<std::string> kept_;  // declared art of the shown and the next scene
  size_t keptBytes_ = 0;                  // their estimated size
  SDL_Texture* softDot_ = nullptr;
  std::unordered_map<SDL_Texture*, ArtCoverage> coverage_;
};
