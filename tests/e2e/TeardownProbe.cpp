// Loaded into the game with LD_PRELOAD: reports SDL objects released after what made them is
// gone (a texture after its renderer, anything after SDL_Quit, a font after TTF_Quit). Such a
// release reads freed memory and crashes now and then, so the probe reports it and skips it.

#include <dlfcn.h>

#include <cstdio>

extern "C" {
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct _TTF_Font;
}

namespace {
bool rendererDestroyed = false;
bool sdlQuit = false;
int ttfUsers = 0;

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool Refuse(const char* what, bool late) {
  if (late) std::fprintf(stderr, "teardown-probe: %s\n", what);
  return late;
}
}  // namespace

extern "C" {
void SDL_DestroyTexture(SDL_Texture* texture) {
  static auto next = Next<void (*)(SDL_Texture*)>("SDL_DestroyTexture");
  if (Refuse("a texture released after its renderer or SDL_Quit", rendererDestroyed || sdlQuit))
    return;
  next(texture);
}

void SDL_DestroyRenderer(SDL_Renderer* renderer) {
  static auto next = Next<void (*)(SDL_Renderer*)>("SDL_DestroyRenderer");
  if (Refuse("a renderer released after SDL_Quit", sdlQuit)) return;
  rendererDestroyed = true;
  next(renderer);
}

void SDL_DestroyWindow(SDL_Window* window) {
  static auto next = Next<void (*)(SDL_Window*)>("SDL_DestroyWindow");
  if (Refuse("a window released after SDL_Quit", sdlQuit)) return;
  next(window);
}

void SDL_Quit(void) {
  static auto next = Next<void (*)(void)>("SDL_Quit");
  sdlQuit = true;
  next();
}

int TTF_Init(void) {
  static auto next = Next<int (*)(void)>("TTF_Init");
  const int result = next();
  if (result == 0) ++ttfUsers;
  return result;
}

void TTF_Quit(void) {
  static auto next = Next<void (*)(void)>("TTF_Quit");
  if (ttfUsers > 0) --ttfUsers;
  next();
}

void TTF_CloseFont(_TTF_Font* font) {
  static auto next = Next<void (*)(_TTF_Font*)>("TTF_CloseFont");
  if (Refuse("a font closed after TTF_Quit", ttfUsers == 0)) return;
  next(font);
}
}
