/*
 * Keeps one streaming texture and replaces it only when a request is wider or taller than it.
 */
#include "engine/sdl/ScratchTexture.h"

#include <algorithm>

ScratchTexture::~ScratchTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Texture* ScratchTexture::AtLeast(int width, int height) {
  if (texture_ && width <= width_ && height <= height_) return texture_;
  if (texture_) SDL_DestroyTexture(texture_);
  // Each side keeps its larger value: after 100x50, a request for 60x80 makes 100x80.
  width_ = std::max(width, width_);
  height_ = std::max(height, height_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width_, height_);
  if (!texture_) {
    width_ = height_ = 0;
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return texture_;
}
