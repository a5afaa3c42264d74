/*
 * Opens the game's window, picks a renderer for it and carries each frame from drawing to display.
 * Create sizes the window, tries renderers until one works and calls Refit, which stores the
 * window, pixel and logical sizes that the rest relies on. A frame then runs BeginFrame, drawing,
 * optionally SaveCapture, and Present. The capture texture is made on demand at the pixel size and
 * dropped when Refit sees a change, so Refit belongs between frames.
 */
#include "engine/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace {
// The initial window: the size asked for, else the design screen where there is no real display,
// else the largest portrait window that fits the desktop.
void InitialWindowSize(const VideoOptions& o, int& w, int& h) {
  // Both sides must be positive; a request with just one of them set is ignored.
  if (o.windowWidth > 0 && o.windowHeight > 0) {
    w = o.windowWidth;
    h = o.windowHeight;
    return;
  }
  w = static_cast<int>(kDesignWidth);
  h = static_cast<int>(kDesignHeight);
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if (name == "offscreen" || name == "dummy") return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  // Never enlarges, and leaves a tenth of the height free. With a 1080 x 1920 design on a usable
  // 1920 x 1080 desktop, the height decides: 1080 * 0.9 / 1920 is about 0.506, giving a window of
  // roughly 546 x 972.
  float scale = std::min(
      1.0f, std::min(usable.w / static_cast<float>(w), usable.h * 0.9f / static_cast<float>(h)));
  w = std::max(1, static_cast<int>(w * scale));
  h = std::max(1, static_cast<int>(h * scale));
}
// The name of a GL driver that rasterises on the CPU (Mesa's llvmpipe, softpipe, swrast), or
// "" for a GPU or a renderer that is not GL.
std::string SoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return "";
  if (info.flags & SDL_RENDERER_SOFTWARE) return info.name;
  const std::string name = info.name;
  // A prefix test, so "opengles2" passes as well as "opengl".
  if (name.rfind("opengl", 0) != 0) return "";
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up through SDL, so the program need not link to GL itself. The query needs a current GL
  // context, which the renderer just created provides.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  // Without an answer the driver counts as a GPU, and the caller keeps its renderer.
  if (!text) return "";
  const std::string gl = reinterpret_cast<const char*>(text);
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(cpu) != std::string::npos) return gl;
  return "";
}
}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Create(const VideoOptions& options, ILog& log) {
  // SDL reads this hint when a texture is created, so it has to be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  int w = 0, h = 0;
  InitialWindowSize(options, w, h);
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    log.Error(std::string("Window could not be created: ") + SDL_GetError());
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  bool software =
      options.renderer == RendererChoice::Software ||
      (options.renderer == RendererChoice::Auto && (driver == "offscreen" || driver == "dummy"));
  // A software renderer's frame goes to the window's own surface: left alone, SDL would show that
  // surface through an OpenGL texture each frame, which without a GPU costs more than drawing.
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags =
      SDL_RENDERER_TARGETTEXTURE | (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  // Only Auto second-guesses the driver; an explicit Accelerated keeps a GL renderer that draws on
  // the CPU.
  if (renderer && !software && options.renderer == RendererChoice::Auto) {
    const std::string rasteriser = SoftwareRasteriser(renderer);
    if (!rasteriser.empty()) {
      log.Info("Video: the GL driver draws in software (" + rasteriser +
               "); using the software renderer (--renderer gl keeps GL)");
      // A window can have one renderer at a time, so the old one must go before the next is
      // created. Setting `software` also keeps the fallback below from trying the same thing
      // twice.
      SDL_DestroyRenderer(renderer);
      software = true;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
  }
  if (!renderer && !software) {  // no accelerated driver: fall back to software
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer) {
    log.Error(std::string("Renderer could not be created: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
  // Applies to fills and lines; textures carry their own blend mode.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // From here the object owns the window and renderer, and its destructor releases them.
  auto video = std::unique_ptr<SdlVideo>(new SdlVideo(options, window, renderer));
  video->Refit();
  log.Info("Video: " + std::string(SDL_GetCurrentVideoDriver()) + ", renderer " +
           video->rendererName() + ", window " + std::to_string(w) + "x" + std::to_string(h) +
           ", logical screen " + std::to_string(video->width()) + "x" +
           std::to_string(video->height()));
  return video;
}

SdlVideo::SdlVideo(VideoOptions options, SDL_Window* window, SDL_Renderer* renderer)
    : options_(std::move(options)), window_(window), renderer_(renderer) {}

bool SdlVideo::Refit() {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return false;
  // If the output size can't be read, one pixel per window unit is assumed.
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) pw = w, ph = h;
  ScreenInfo next = FitScreen(w, h, options_.safeArea);
  // The zero window width makes the first successful call count as a change. Pixels are compared
  // too, since moving to a display of another density can change them while the logical screen
  // stays the same.
  bool changed = next.width != screen_.width || next.height != screen_.height ||
                 !(next.safeArea == screen_.safeArea) || windowWidth_ == 0 || pw != pixelWidth_ ||
                 ph != pixelHeight_;
  windowWidth_ = w;
  windowHeight_ = h;
  if (!changed) return false;
  screen_ = next;
  pixelWidth_ = pw;
  pixelHeight_ = ph;
  // The texture has the old pixel size; the next captured frame makes a new one.
  if (capture_) SDL_DestroyTexture(capture_);
  capture_ = nullptr;
  return true;
}

void SdlVideo::Resize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
}

// Textures belong to the renderer and the renderer to the window, hence this order.
SdlVideo::~SdlVideo() {
  if (capture_) SDL_DestroyTexture(capture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

std::string SdlVideo::rendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

bool SdlVideo::software() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

bool SdlVideo::vsynced() const {
  SDL_RendererInfo info;
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  return driver != "offscreen" && driver != "dummy" && SDL_GetRendererInfo(renderer_, &info) == 0 &&
         (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

void SdlVideo::BeginFrame(bool capture) {
  capturing_ = false;
  if (capture) {
    if (!capture_)
      capture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   pixelWidth_, pixelHeight_);
    // If the texture or the switch to it fails, the frame is drawn straight to the window and
    // SaveCapture reports that nothing was captured.
    capturing_ = capture_ && SDL_SetRenderTarget(renderer_, capture_) == 0;
  }
  // No clearing: the scene renderer covers every pixel (with the camera's background where the
  // scene's own backdrop does not), which saves the software renderer a pass.
}

bool SdlVideo::SaveCapture(const std::string& path, std::string* error) {
  if (!capturing_) {
    if (error) *error = "the frame was not captured";
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_RGBA32);
  // Reads from the current render target, which is the capture texture until Present switches
  // back.
  bool ok = surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            surface->pixels, surface->pitch) == 0;
  // Written at the window's size, as the player sees it.
  SDL_Surface* shown = surface;
  // On a display of density 2, an 800 x 1400 window is drawn at 1600 x 2800 and halved here.
  if (ok && (windowWidth_ != pixelWidth_ || windowHeight_ != pixelHeight_)) {
    shown =
        SDL_CreateRGBSurfaceWithFormat(0, windowWidth_, windowHeight_, 32, SDL_PIXELFORMAT_RGBA32);
    ok = shown && SDL_SoftStretchLinear(surface, nullptr, shown, nullptr) == 0;
  }
  ok = ok && IMG_SavePNG(shown, path.c_str()) == 0;
  if (!ok && error) *error = SDL_GetError();
  // `shown` may be the same surface as `surface`, which must be freed just once.
  if (shown && shown != surface) SDL_FreeSurface(shown);
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

void SdlVideo::Present() {
  if (capturing_) {
    // The target returns to the window first, because the capture is about to be copied there and
    // presenting shows the window's own buffer.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, capture_, nullptr, nullptr);
    capturing_ = false;
  }
  SDL_RenderPresent(renderer_);
}
