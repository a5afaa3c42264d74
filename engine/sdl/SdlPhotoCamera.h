#pragma once
// Photos drawn by the scene renderer into a texture of the logical screen's size, off the
// screen, read back (the portrait column of a wide screen) and encoded as PNG; what becomes of the
// picture is up to `keep` (a file in the pictures folder on the desktop, a download in a browser).

#include <functional>
#include <vector>

#include "engine/sdl/SceneRenderer.h"
#include "platform/Engine.h"
#include "platform/Photo.h"

class SdlPhotoCamera : public IPhotoCamera {
 public:
  using Keeper = std::function<PhotoResult(const std::vector<unsigned char>& png)>;
  SdlPhotoCamera(SDL_Renderer* renderer, SceneRenderer& scenes, const Engine& engine, Keeper keep)
      : renderer_(renderer), scenes_(scenes), engine_(engine), keep_(std::move(keep)) {}
  PhotoResult TakePhoto(const std::vector<const GameObject*>& subjects) override;

 private:
  SDL_Renderer* renderer_;
  SceneRenderer& scenes_;
  const Engine& engine_;
  Keeper keep_;
};

// The picture as PNG bytes; empty (with SDL's reason in `error`) when it cannot be encoded.
std::vector<unsigned char> EncodePng(SDL_Surface* surface, std::string& error);

#ifdef __EMSCRIPTEN__
// A browser has no pictures folder the game can reach: the photo is offered as a download, which
// the browser keeps in the player's downloads.
PhotoResult OfferPhotoAsDownload(const std::vector<unsigned char>& png);
#endif
