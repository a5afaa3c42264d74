/*
 * Creates the texture at once, then each Step copies the next rows from the surface, with
 * rowsDone_ as the position. A non-empty error_ ends the upload: Step then returns true as it does
 * on success, so Take or error() tells the two apart.
 */
#include "engine/sdl/BandedUpload.h"

#include <algorithm>

// With a pitch of 4320 bytes, a band of 1048576 bytes holds 242 rows. The lower bound of one row
// keeps Step advancing when a single row exceeds bandBytes.
BandedUpload::BandedUpload(SDL_Renderer* renderer, const SDL_Surface* surface, size_t bandBytes,
                           SDL_TextureAccess access)
    : surface_(surface),
      rowsPerBand_(static_cast<int>(std::clamp<size_t>(bandBytes / std::max(1, surface->pitch), 1,
                                                       std::max(1, surface->h)))) {
  texture_ = SDL_CreateTexture(renderer, surface->format->format, access, surface->w, surface->h);
  if (!texture_) error_ = SDL_GetError();
}

BandedUpload::~BandedUpload() {
  if (texture_) SDL_DestroyTexture(texture_);
}

bool BandedUpload::Step() {
  if (done()) return true;
  const int rows = std::min(rowsPerBand_, surface_->h - rowsDone_);
  const SDL_Rect band{0, rowsDone_, surface_->w, rows};
  const auto* first = static_cast<const Uint8*>(surface_->pixels) +
                      static_cast<size_t>(rowsDone_) * surface_->pitch;
  if (SDL_UpdateTexture(texture_, &band, first, surface_->pitch) != 0) {
    error_ = SDL_GetError();
    // done() recognises a failure by a non-empty error_, so an empty SDL message must be replaced.
    if (error_.empty()) error_ = "the texture did not take its pixels";
    return true;
  }
  rowsDone_ += rows;
  return done();
}

SDL_Texture* BandedUpload::Take() {
  if (!error_.empty() || rowsDone_ < surface_->h) return nullptr;
  SDL_Texture* texture = texture_;
  // Ownership passes to the caller here; otherwise the destructor would destroy the texture too.
  texture_ = nullptr;
  return texture;
}
