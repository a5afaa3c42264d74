#pragma once
// A finished picture going up into a texture made once, a band of rows at a time: with the GL
// driver a 1080 x 1920 background took 6-30 ms to upload in one piece, a frame's whole budget,
// while a band of about a megabyte takes a few milliseconds. The texture is handed out only when
// every row is in, so nothing ever draws it half-uploaded.

#include <SDL.h>

#include <cstddef>
#include <string>

class BandedUpload {
 public:
  // `surface` stays the caller's and must outlive the upload.
  BandedUpload(SDL_Renderer* renderer, const SDL_Surface* surface, size_t bandBytes,
               SDL_TextureAccess access = SDL_TEXTUREACCESS_STATIC);
  ~BandedUpload();
  BandedUpload(const BandedUpload&) = delete;
  BandedUpload& operator=(const BandedUpload&) = delete;

  // Why the texture could not be made or a band not uploaded; empty while all goes well.
  const std::string& error() const { return error_; }
  // Uploads the next band; true once every row is in (or on an error).
  bool Step();
  bool done() const { return !error_.empty() || rowsDone_ >= surface_->h; }
  int rowsPerBand() const { return rowsPerBand_; }
  // The complete texture, now the caller's; null before every row is in or after an error.
  SDL_Texture* Take();

 private:
  const SDL_Surface* surface_;
  SDL_Texture* texture_ = nullptr;
  int rowsPerBand_;
  int rowsDone_ = 0;
  std::string error_;
};
