#pragma once
// The window and its renderer. The game draws in logical pixels of a portrait phone screen
// (1080 x 1920, top-left origin for SDL calls); SDL letterboxes that into whatever size the
// window has. A frame can be captured: it is then drawn into a texture of the logical size,
// read back for a screenshot and copied to the window.

#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// Auto: SDL's software renderer where no GPU draws (the offscreen and dummy drivers, or a GL
// driver that itself rasterises in software, which is slower and grows to gigabytes); else the
// accelerated one.
enum class RendererChoice { Auto, Software, Accelerated };

struct VideoOptions {
  std::string title = "Dress-up";
  int logicalWidth = 1080;
  int logicalHeight = 1920;
  RendererChoice renderer = RendererChoice::Auto;
  bool vsync = true;
};

class SdlVideo {
 public:
  // Null (with the reason in the log) when no window or renderer can be made. SDL's video
  // subsystem must be initialised.
  static std::unique_ptr<SdlVideo> Create(const VideoOptions& options, ILog& log);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  int width() const { return options_.logicalWidth; }
  int height() const { return options_.logicalHeight; }
  std::string rendererName() const;
  // Whether presenting waits for the display (never without a real display).
  bool vsynced() const;

  // Clears the frame to black; with `capture` the frame goes to the capture texture.
  void BeginFrame(bool capture);
  // Writes the captured frame as PNG. Call after drawing and before Present.
  bool SaveCapture(const std::string& path, std::string* error);
  void Present();

 private:
  SdlVideo(VideoOptions options, SDL_Window* window, SDL_Renderer* renderer);
  VideoOptions options_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* capture_ = nullptr;
  bool capturing_ = false;
};
