#pragma once
// A headless game whose scene the real renderer draws into a 1080 x 1920 surface (or another
// height) with SDL's software renderer, for tests that look at the pixels.

#include <SDL.h>

#include <string>

#include "engine/sdl/SceneRenderer.h"
#include "tests/sdl/SoftwareTarget.h"
#include "tests/support/Headless.h"

class SoftwareScreen {
 public:
  static constexpr int W = 1080, H = 1920;

  // `textures`: how the cache makes its textures (the game sets `softwareRenderer` for the
  // software renderer, which these tests draw with; the default is what the GL path gets).
  explicit SoftwareScreen(const std::string& assetsRoot, int height = H,
                          TextureCacheOptions textures = {})
      : assetsRoot_(assetsRoot),
        height_(height),
        rt_(Options(assetsRoot, height)),
        target_(W, height),
        textures_(renderer_, assetsRoot_, rt_.log(), textures) {}

  // A black screen with the engine's current scene drawn on it.
  void Draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    sceneRenderer_.Draw(rt_.engine());
    SDL_RenderPresent(renderer_);
  }
  const Uint32* Row(int y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target_.surface->pixels) +
                                           y * target_.surface->pitch);
  }
  SDL_Color Pixel(int x, int y) const {
    const auto* p = reinterpret_cast<const Uint8*>(Row(y) + x);
    return SDL_Color{p[0], p[1], p[2], p[3]};
  }
  HeadlessRuntime& runtime() { return rt_; }
  int height() const { return height_; }
  const TextureCache& textures() const { return textures_; }

 private:
  static HeadlessOptions Options(const std::string& assetsRoot, int height) {
    HeadlessOptions options;
    options.assetsRoot = assetsRoot;
    options.screen = FitScreen(W, height);
    return options;
  }
  const std::string assetsRoot_;
  const int height_;
  HeadlessRuntime rt_;
  // Declared before the caches, so it ends after them: they free their textures through it.
  SoftwareTarget target_;
  SDL_Renderer* const renderer_ = target_.renderer;
  TextureCache textures_;
  TextCache texts_{renderer_, TextCache::FindFont(assetsRoot_, false),
                   TextCache::FindFont(assetsRoot_, true), rt_.log()};
  SceneRenderer sceneRenderer_{renderer_, textures_, texts_, W, height_};
};
