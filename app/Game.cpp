#include "app/Game.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/ScriptPlayer.h"
#include "app/SdkServices.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSettings.h"
#include "engine/JsonConfig.h"
#include "engine/SceneLoader.h"
#include "engine/SeededRandom.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlLog.h"
#include "engine/sdl/SdlVideo.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace {
namespace fs = std::filesystem;

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string AssetsFolder(const AppOptions& o) {
  if (!o.assets.empty()) return o.assets;
  std::error_code ec;
  if (fs::exists("assets/build.json", ec)) return "assets";
  return GAME_ASSETS_DIR;
}

// The video driver is always set explicitly: left alone, SDL tries Wayland first and complains
// where there is no display.
void ChooseVideoDriver(const AppOptions& o) {
  if (!o.video.empty()) {
    setenv("SDL_VIDEODRIVER", o.video.c_str(), 1);
    return;
  }
  if (getenv("SDL_VIDEODRIVER")) return;
  const char* driver = getenv("WAYLAND_DISPLAY") ? "wayland"
                       : getenv("DISPLAY")       ? "x11"
                                                 : "offscreen";
  setenv("SDL_VIDEODRIVER", driver, 1);
}

std::string DataFolder(const AppOptions& o, const IConfig& config, ILog& log) {
  if (!o.dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
    if (ec) log.Error("Data folder " + o.dataDir + " could not be made: " + ec.message());
    return o.dataDir;
  }
  std::string app = config.GetString("app.id", "dressup");
  char* pref = SDL_GetPrefPath("", app.c_str());
  if (!pref) {
    log.Error(std::string("No preference folder: ") + SDL_GetError() + "; using .");
    return ".";
  }
  std::string path = pref;
  SDL_free(pref);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsQuitKey(SDL_Keycode key) {
  return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

void PushKey(const std::string& name, ILog& log) {
  SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) {
    log.Warning("Script: unknown key " + name);
    return;
  }
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
}
}  // namespace

int RunGame(const AppOptions& o, std::chrono::steady_clock::time_point started) {
  SdlLog log;
  ChooseVideoDriver(o);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log.Error(std::string("SDL could not start: ") + SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);

  std::optional<Script> script;
  if (!o.script.empty()) {
    std::string error;
    std::optional<std::string> text = ReadText(o.script);
    if (text) script = ParseScript(*text, error);
    if (!script) {
      log.Error("Script " + o.script + " cannot be played: " + (text ? error : "unreadable"));
      SDL_Quit();
      return 2;
    }
  }

  const std::string assets = AssetsFolder(o);
  std::string configText = ReadText(assets + "/config.json").value_or("{}");
  JsonConfig config(configText, assets + "/config.json", log);
  std::vector<BuildEntry> build;
  if (auto text = ReadText(assets + "/build.json"))
    build = scene_loader::ReadBuildList(*text, assets + "/build.json", log);
  if (build.empty()) {
    log.Error("No scenes to play: " + assets + "/build.json is missing or empty");
    SDL_Quit();
    return 1;
  }

  DiskFileSystem files(DataFolder(o, config, log));
  log.Info("Data folder: " + files.PersistentDataPath());
  FileSettings settings(files.PersistentDataPath() + "/settings.json", files, log);
  SdlDevice device({o.lang, o.offline, config.GetString("app.id", "")}, log);
  log.Info(std::string("Network: ") + (device.Reachability() == NetworkReachability::NotReachable
                                           ? "not reachable"
                                           : "reachable"));
  uint32_t seed = o.seed ? *o.seed : std::random_device{}();
  SeededRandom random(seed);
  std::unique_ptr<IAudioBackend> audio = SdlAudio::Open(assets, log);

  VideoOptions videoOptions;
  videoOptions.title = config.GetString("app.title", "Dress-up");
  videoOptions.software = o.software;
  videoOptions.vsync = o.fixedDt == 0;
  std::unique_ptr<SdlVideo> video = SdlVideo::Create(videoOptions, log);
  if (!video) {
    audio.reset();
    SDL_Quit();
    return 1;
  }
  TextureCache textures(video->renderer(), assets, log);
  TextCache texts(video->renderer(), TextCache::FindFont(assets, false),
                  TextCache::FindFont(assets, true), log);
  SceneRenderer renderer(video->renderer(), textures, texts, video->width(), video->height());

  EngineOptions engineOptions;
  engineOptions.assetsRoot = assets;
  engineOptions.build = build;
  engineOptions.screen = ScreenInfo{
      video->width(), video->height(),
      Rect{0, 0, static_cast<float>(video->width()), static_cast<float>(video->height())}};
  engineOptions.strict = false;  // a player's game logs programming errors and goes on
  EngineServices services{&settings, &files, &device, &random, &log, &config, audio.get()};
  int exitCode = 0;
  {
    Engine engine(services, engineOptions);
    SdkServices sdks(engine);
    log.Info("Seed: " + std::to_string(seed) + "; opening scene " + build[0].name);
    engine.LoadScene(build[0].name);

    PointerFeed feed;
    std::optional<ScriptPlayer> player;
    if (script) player.emplace(std::move(*script), log, video->height());
    if (!o.screenshotDir.empty()) {
      std::error_code ec;
      fs::create_directories(o.screenshotDir, ec);
    }
    auto last = std::chrono::steady_clock::now();
    long frames = 0;
    bool running = true, firstFrameLogged = false, screenshotKey = false;
    while (running) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_KEYDOWN && IsQuitKey(e.key.keysym.sym)) {
          log.Info("Quit by key");
          running = false;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) screenshotKey = true;
        FeedPointerEvent(e, feed, video->width(), video->height());
      }
      if (!running) break;

      auto now = std::chrono::steady_clock::now();
      float dt = o.fixedDt > 0 ? static_cast<float>(o.fixedDt)
                               : std::min(0.1f, std::chrono::duration<float>(now - last).count());
      last = now;
      if (player)
        player->FeedInput(engine.time() + dt, engine, feed,
                          [&](const std::string& key) { PushKey(key, log); });
      feed.Apply(engine.input());
      const std::string sceneBefore = engine.ActiveSceneName();
      engine.Frame(dt);
      ++frames;
      // A scene that arrived at the end of this frame has its canvases placed only by the next
      // one: drawing it now would flash its UI at the wrong scale, so this frame keeps the last.
      if (engine.ActiveSceneName() != sceneBefore) {
        log.Info("Scene: " + engine.ActiveSceneName());
        if (o.frames > 0 && frames >= o.frames) running = false;
        continue;
      }

      std::vector<std::string> shots =
          player ? player->DueScreenshots(engine.time()) : std::vector<std::string>{};
      if (screenshotKey) shots.push_back("frame-" + std::to_string(frames));
      screenshotKey = false;
      // Drawing changes nothing in the game, so a scripted run may leave unseen frames out.
      if (!o.drawScreenshotsOnly || !firstFrameLogged || !shots.empty()) {
        Camera* camera = engine.MainCamera();
        video->BeginFrame(camera ? camera->background : Color{0, 0, 0, 1}, !shots.empty());
        renderer.Draw(engine);
        for (const std::string& name : shots) {
          std::string path = o.screenshotDir + "/" + name + ".png", error;
          if (video->SaveCapture(path, &error))
            log.Info("Screenshot written: " + path);
          else
            log.Error("Screenshot " + path + " failed: " + error);
        }
        video->Present();
      }
      if (!firstFrameLogged) {
        firstFrameLogged = true;
        auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        log.Info("First frame drawn after " + std::to_string(static_cast<int>(ms)) + " ms");
      }
      if (player && player->QuitDue(engine.time())) {
        log.Info("Quit by script");
        running = false;
      }
      if (o.frames > 0 && frames >= o.frames) running = false;
      if (o.quitAfter >= 0 && engine.time() >= o.quitAfter - 1e-6) running = false;
      // Without a steady frame duration and without vsync nothing paces the loop: keep ~60 fps.
      if (o.fixedDt == 0 && !video->vsynced()) {
        double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now)
                .count();
        if (spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
      }
    }
    log.Info("Frames: " + std::to_string(frames) + ", game time " + std::to_string(engine.time()) +
             " s");
    settings.Save();
  }
  audio.reset();
  video.reset();
  IMG_Quit();
  SDL_Quit();
  return exitCode;
}
