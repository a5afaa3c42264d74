/*
 * Draws the given subjects into an off-screen texture, reads the middle column back into a
 * surface, encodes that as PNG in memory and passes the bytes to keep_, whose answer becomes the
 * photo's result. The renderer and scene renderer are only borrowed: their target and screen size
 * are changed for the drawing and then put back. In a browser the bytes can also be offered as a
 * download.
 */
#include "engine/sdl/SdlPhotoCamera.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <ctime>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/PhotoFile.h"
#endif

namespace {
Uint8 Byte(float v) {
  // The added half rounds to the nearest step: 0.5 gives 127.5, then 128.
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A write-only stream into a byte vector, for encoders that write through SDL_RWops.
SDL_RWops* VectorSink(std::vector<unsigned char>& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The stream only points at the caller's vector, which must outlive it.
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I" is answered: the stream is never rewound.
    const Sint64 end = static_cast<Sint64>(
        static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1)->size());
    if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return end;
    // An absolute seek to the current end succeeds too, since it moves nothing.
    if (whence == RW_SEEK_SET && offset == end) return end;
    return SDL_SetError("the PNG stream cannot seek");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
    auto& out = *static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1);
    const auto* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + size * count);
    return count;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
}  // namespace

std::vector<unsigned char> EncodePng(SDL_Surface* surface, std::string& error) {
  std::vector<unsigned char> bytes;
  SDL_RWops* sink = VectorSink(bytes);
  // The final 1 has SDL_image close the stream when done, which frees it through the close
  // callback above.
  if (!sink || IMG_SavePNG_RW(surface, sink, 1) != 0) {
    error = SDL_GetError();
    // Bytes written before the failure are dropped: callers take an empty result as the sign of an
    // error.
    return {};
  }
  return bytes;
}

PhotoResult SdlPhotoCamera::TakePhoto(const std::vector<const GameObject*>& subjects) {
  const int w = engine_.screen().width, h = engine_.screen().height;
  auto fail = [](const std::string& what) {
    PhotoResult r;
    r.error = what + ": " + SDL_GetError();
    return r;
  };
  std::unique_ptr<SDL_Texture, TextureDeleter> target(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!target) return fail("no texture for the photo");
  // Null when the window itself was the target; setting null again later returns to it.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, target.get()) != 0) return fail("cannot draw the photo");
  const Camera* camera = engine_.MainCamera();
  const Color bg = camera ? camera->background : Color{0, 0, 0, 1};
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(renderer_);
  // At the logical size, whatever the window's pixels.
  const SceneRenderer::Output shownAt = scenes_.output();
  scenes_.SetScreenSize(w, h);
  scenes_.DrawOnly(engine_, subjects, bg);
  scenes_.SetScreen(shownAt);
  // A wide window shows the portrait game in a column with the background extended beside it:
  // the photo is the column (as wide as the layout makes it), the look as a phone shows it.
  const int column = static_cast<int>(
      std::min(static_cast<float>(w), std::max(kDesignWidth, static_cast<float>(h) * 0.75f)));
  const SDL_Rect shown{(w - column) / 2, 0, column, h};
  // The surface has the same format and size as the pixels asked for below, so they are written
  // straight into it, row by row at its pitch.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> picture(
      SDL_CreateRGBSurfaceWithFormat(0, column, h, 32, SDL_PIXELFORMAT_RGBA32));
  // This reads from the current render target, so it must come before the previous one is set
  // again.
  const bool read = picture && SDL_RenderReadPixels(renderer_, &shown, SDL_PIXELFORMAT_RGBA32,
                                                    picture->pixels, picture->pitch) == 0;
  // Done before the read is judged, so a failed read also leaves the renderer on its former
  // target, and the photo's texture is no longer in use when it is destroyed on return.
  SDL_SetRenderTarget(renderer_, previous);
  if (!read) return fail("cannot read the photo back");
  std::string error;
  std::vector<unsigned char> png = EncodePng(picture.get(), error);
  if (png.empty()) {
    PhotoResult r;
    r.error = "cannot encode the photo: " + error;
    return r;
  }
  return keep_(png);
}

#ifdef __EMSCRIPTEN__
// The script's slice copies the PNG out of the program's heap, so the download does not depend on
// `png` after the return. The object URL lives on for a minute because the click only starts the
// download.
PhotoResult OfferPhotoAsDownload(const std::vector<unsigned char>& png) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = PhotoFileName(local, 1);
  // clang-format off
  EM_ASM({
    const url = URL.createObjectURL(new Blob([HEAPU8.slice($0, $0 + $1)], {type: "image/png"}));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString($2);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }, png.data(), png.size(), name.c_str());
  // clang-format on
  PhotoResult result;
  // Means that the download was started: the browser reports nothing back here about its end.
  result.saved = true;
  result.place = "Downloads";
  result.file = name;
  return result;
}
#endif
