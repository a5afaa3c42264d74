#pragma once
// The window and its renderer. The game lays itself out on a logical screen that has the
// window's own aspect (see FitScreen) and draws it at the window's own pixels (the scene renderer
// maps logical pixels to them): SDL's logical size would scale every copy, which costs SDL's
// software renderer several times a 1:1 copy and makes it a temporary picture for each. A frame
// can be captured: it is then drawn into a texture of the drawn size, read back for a
// screenshot (written at the window's size) and copied to the window.

#include <memory>
#include <string>

#include "platform/Graphics.h"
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
  int windowWidth = 0;  // 0: 1080 x 1920 without a display, else the largest that fits
  int windowHeight = 0;
  SafeInsets safeArea;  // logical pixels kept clear (notch, rounded corners, home indicator)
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
  // The logical screen.
  int width() const { return screen_.width; }
  int height() const { return screen_.height; }
  // The pixels drawn: the renderer's output (the window's size, or more on a high-density
  // display).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // The window's size in the units of its mouse events.
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  const ScreenInfo& screen() const { return screen_; }
  // Follows the window's current size; true when the logical screen or the pixels drawn changed.
  bool Refit();
  // Asks for a new window size (a script's resize); Refit then follows it.
  void Resize(int width, int height);
  std::string rendererName() const;
  // SDL's software renderer draws (on the CPU, into the window's surface).
  bool software() const;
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
  ScreenInfo screen_;
  int windowWidth_ = 0, windowHeight_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* capture_ = nullptr;
  bool capturing_ = false;
};
