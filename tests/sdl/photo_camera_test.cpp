// Photos drawn off the screen by the SDL backend: only the subjects, on the camera's background,
// at the logical screen's size, encoded as PNG, with the renderer left as it was.

#include "engine/sdl/SdlPhotoCamera.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/Headless.h"

namespace {
constexpr int W = 1080, H = 1920;

// A red backdrop under a green "doll" in the middle, a blue control at the top and a yellow
// note at the bottom: only the first two belong in a photo.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Camera", "position": [0, 0, -10],
    "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 32,
                      "background": "#202020" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Backdrop", "size": [1080, 1700],
      "components": [ { "type": "Image", "color": "#ff0000", "sortingOrder": 0 } ] },
    { "name": "Stage", "children": [
      { "name": "Doll", "size": [300, 600],
        "components": [ { "type": "Image", "color": "#00ff00", "sortingOrder": 5 } ] } ] },
    { "name": "Control", "position": [0, 800], "size": [400, 200],
      "components": [ { "type": "Image", "color": "#0000ff", "sortingOrder": 20 } ] },
    { "name": "Note", "position": [0, -500], "size": [600, 100],
      "components": [ { "type": "Image", "color": "#ffff00", "sortingOrder": 3 } ] } ] } ] })";

SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 v = 0;
  std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  SDL_Color c;
  SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
  return c;
}

bool Is(SDL_Color c, Uint8 r, Uint8 g, Uint8 b) {
  return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8;
}

struct Photo {
  std::vector<unsigned char> png;
  SDL_Surface* Decoded() const {
    SDL_RWops* in = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* s = IMG_LoadPNG_RW(in);
    SDL_RWclose(in);
    return s;
  }
};

// A photo of the backdrop and the stage on a logical screen of `w` x `h`.
Photo TakeOn(int w, int h) {
  HeadlessOptions options;
  options.screen = ScreenInfo{w, h, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}};
  HeadlessRuntime rt(options);
  EXPECT_TRUE(rt.LoadScene(kScene));
  rt.Step();
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
  TextureCache textures(renderer, GAME_SOURCE_DIR "/assets", rt.log());
  TextCache texts(renderer, TextCache::FindFont("", false), TextCache::FindFont("", true),
                  rt.log());
  SceneRenderer scenes(renderer, textures, texts, w, h);
  Photo photo;
  SdlPhotoCamera camera(renderer, scenes, rt.engine(), [&](const std::vector<unsigned char>& b) {
    photo.png = b;
    return PhotoResult{.saved = true, .place = "here", .file = "", .error = ""};
  });
  EXPECT_TRUE(
      camera.TakePhoto({rt.engine().Find("Canvas/Backdrop"), rt.engine().Find("Canvas/Stage")})
          .saved);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
  return photo;
}

TEST(SdlPhotoCamera, DrawsOnlyTheSubjectsOffTheScreenAtTheLogicalSize) {
  HeadlessRuntime rt;
  ASSERT_TRUE(rt.LoadScene(kScene));
  rt.Step();
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  TextureCache textures(renderer, GAME_SOURCE_DIR "/assets", rt.log());
  TextCache texts(renderer, TextCache::FindFont("", false), TextCache::FindFont("", true),
                  rt.log());
  SceneRenderer scenes(renderer, textures, texts, W, H);
  std::vector<unsigned char> png;
  SdlPhotoCamera camera(renderer, scenes, rt.engine(), [&](const std::vector<unsigned char>& b) {
    png = b;
    return PhotoResult{.saved = true, .place = "here", .file = "", .error = ""};
  });
  // The screen shows a frame of its own that the photo must not touch.
  SDL_SetRenderDrawColor(renderer, 1, 2, 3, 255);
  SDL_RenderClear(renderer);

  const PhotoResult result =
      camera.TakePhoto({rt.engine().Find("Canvas/Backdrop"), rt.engine().Find("Canvas/Stage")});
  ASSERT_TRUE(result.saved) << result.error;
  EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr);
  EXPECT_TRUE(Is(PixelAt(screen, 10, 10), 1, 2, 3));

  SDL_RWops* in = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* photo = IMG_LoadPNG_RW(in);
  SDL_RWclose(in);
  ASSERT_NE(photo, nullptr) << SDL_GetError();
  EXPECT_EQ(photo->w, W);
  EXPECT_EQ(photo->h, H);
  EXPECT_TRUE(Is(PixelAt(photo, 540, 960), 0, 255, 0));       // the doll
  EXPECT_TRUE(Is(PixelAt(photo, 100, 960), 255, 0, 0));       // the backdrop beside her
  EXPECT_TRUE(Is(PixelAt(photo, 540, 160), 255, 0, 0));       // where the control is on screen
  EXPECT_TRUE(Is(PixelAt(photo, 540, 1460), 255, 0, 0));      // and the note
  EXPECT_TRUE(Is(PixelAt(photo, 540, 5), 0x20, 0x20, 0x20));  // the camera's background
  SDL_FreeSurface(photo);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
}
TEST(SdlPhotoCamera, AWideScreensPhotoIsItsPortraitColumn) {
  const struct {
    int w, h, photoWidth;
  } screens[] = {{2560, 1440, 1080}, {1080, 1440, 1080}, {1080, 2520, 1080}, {1200, 1440, 1080}};
  for (const auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    SDL_Surface* photo = TakeOn(s.w, s.h).Decoded();
    ASSERT_NE(photo, nullptr) << SDL_GetError();
    EXPECT_EQ(photo->w, s.photoWidth);
    EXPECT_EQ(photo->h, s.h);
    EXPECT_TRUE(Is(PixelAt(photo, photo->w / 2, photo->h / 2), 0, 255, 0));  // the doll, centred
    SDL_FreeSurface(photo);
  }
}
}  // namespace
