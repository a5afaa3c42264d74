#pragma once
// A streaming texture reused for pictures made on the CPU just before they are copied (a quad
// mapped in perspective, a picture stretched to its drawn size). Locking it again makes SDL run
// the draws still queued with it first, so one scratch serves any number of draws in a frame.

#include <SDL.h>

class ScratchTexture {
 public:
  explicit ScratchTexture(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ScratchTexture();
  ScratchTexture(const ScratchTexture&) = delete;
  ScratchTexture& operator=(const ScratchTexture&) = delete;

  // A texture of at least `width` x `height` (ARGB8888, blended), grown as needed; null when it
  // cannot be made.
  SDL_Texture* AtLeast(int width, int height);

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
};
