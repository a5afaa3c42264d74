#include "app/Game.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csignal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "app/FrameStats.h"
#include "app/ScriptPlayer.h"
#include "app/SdkServices.h"
#include "app/SettingsLifecycle.h"
#include "app/Startup.h"
#include "Scripts/Liora.h"
#include "Scripts/save/OutfitReadAhead.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSettings.h"
#include "engine/JsonConfig.h"
#include "engine/PhotoFile.h"
#include "engine/PicturesFolder.h"
#include "engine/RegularFile.h"
#include "engine/SceneLoader.h"
#include "engine/SeededRandom.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlLog.h"
#include "engine/sdl/SdlPhotoCamera.h"
#include "engine/sdl/SdlVideo.h"

namespace {
namespace fs = std::filesystem;

// The video driver is always set explicitly: left alone, SDL tries Wayland first and complains
// where there is no display.
void ChooseVideoDriver(const AppOptions& o) {
  if (!o.video.empty()) {
    setenv("SDL_VIDEODRIVER", o.video.c_str(), 1);
    return;
  }
  if (getenv("SDL_VIDEODRIVER")) return;
#ifdef __EMSCRIPTEN__
  return;  // a browser has the one driver
#endif
  const char* driver = getenv("WAYLAND_DISPLAY") ? "wayland"
                       : getenv("DISPLAY")       ? "x11"
                                                 : "offscreen";
  setenv("SDL_VIDEODRIVER", driver, 1);
}

// A page cannot close its tab: quitting there would only leave a frozen picture.
#ifdef __EMSCRIPTEN__
constexpr bool kCanQuit = false;
#else
constexpr bool kCanQuit = true;
#endif

// Without its first scene or the menu (build index 1) the game has nowhere to go; any other
// scene that fails to load leaves the player where they were.
bool IsFatal(const SceneLoadFailure& failure) {
  return !failure.hadScene || failure.buildIndex == 0 || failure.buildIndex == 1;
}

bool IsBackKey(SDL_Keycode key) {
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

// Photos of a look go to the player's pictures folder, chosen once at start.
SdlPhotoCamera::Keeper PhotoKeeper(const AppOptions& o, ILog& log) {
#ifdef __EMSCRIPTEN__
  (void)o;
  (void)log;
  return OfferPhotoAsDownload;
#else
  const PicturesFolderSources sources = PicturesFolderSourcesOfThisUser(o.picturesDir);
  const PicturesFolder folder = ChoosePicturesFolder(sources);
  if (!folder.ignored.empty()) log.Warning("Pictures folder: passed over " + folder.ignored);
  if (folder.path.empty())
    log.Warning("Pictures folder: none (no --pictures-dir, XDG_PICTURES_DIR or HOME)");
  else
    log.Info("Pictures folder: " + folder.path + " (" + folder.source + ")");
  return [path = folder.path, home = sources.home](const std::vector<unsigned char>& png) {
    return KeepPhotoInFolder(path, home, png);
  };
#endif
}

// Saves the frame just drawn, before it is presented, once under each name.
void WriteScreenshots(SdlVideo& video, const std::string& folder,
                      const std::vector<std::string>& names, ILog& log) {
  for (const std::string& name : names) {
    std::string path = folder + "/" + name + ".png", error;
    if (video.SaveCapture(path, &error))
      log.Info("Screenshot written: " + path);
    else
      log.Error("Screenshot " + path + " failed: " + error);
  }
}
}  // namespace

struct GameSession::State {
  State(const AppOptions& options, std::chrono::steady_clock::time_point startedAt)
      : o(options), started(startedAt) {}
  // Members go in the order of their dependencies; the destructor ends them in reverse, then SDL.
  ~State() {
    if (engine) {
      log.Info("Frames: " + std::to_string(frames) + ", game time " +
               std::to_string(engine->time()) + " s");
      settings->Save();
      if (textures) {
        textures->SaveSizes();
        log.Info("Art: " + std::to_string(textures->rasterisations()) + " rasterised, " +
                 std::to_string(textures->diskHits()) + " from the disk cache");
      }
      if (o.stats) std::fputs(stats.Report().c_str(), stdout);
    }
    settingsLifecycle.reset();
    player.reset();
    photos.reset();
    sdks.reset();
    engine.reset();
    renderer.reset();
    texts.reset();
    textures.reset();
    audio.reset();
    video.reset();
    if (sdlStarted) {
      IMG_Quit();
      SDL_Quit();
    }
  }

  AppOptions o;
  std::chrono::steady_clock::time_point started;
  SdlLog log;
  bool sdlStarted = false;
  std::optional<Script> script;
  std::unique_ptr<Startup> startup;
  JsonConfig* config = nullptr;  // the start-up's
  DiskFileSystem* files = nullptr;
  FileSettings* settings = nullptr;
  std::unique_ptr<SettingsLifecycle> settingsLifecycle;
  std::unique_ptr<SdlDevice> device;
  std::unique_ptr<SeededRandom> random;
  std::unique_ptr<IAudioBackend> audio;
  std::unique_ptr<SdlVideo> video;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<TextCache> texts;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<save::OutfitReadAhead> readAhead;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdkServices> sdks;
  std::unique_ptr<SdlPhotoCamera> photos;
  PointerFeed feed;
  std::optional<ScriptPlayer> player;
  std::chrono::steady_clock::time_point last;
  FrameStats stats;
  long frames = 0;
  int exitCode = 0;  // of the process, once Step has said the game ends
  bool firstFrameLogged = false;
  bool firstFrameOfScene = true;  // the next frame drawn is a scene's first
  bool assetsArriving = false;    // see AppOptions
  bool screenshotKey = false;
  bool presented = false;       // the last step showed a new frame
  bool mustRedraw = true;       // the window needs a frame whatever the scene shows
  uint64_t shownSignature = 0;  // of the frame on the screen
  double SinceStart(std::chrono::steady_clock::time_point t) const {
    return std::chrono::duration<double, std::milli>(t - started).count();
  }
};

GameSession::GameSession(std::unique_ptr<State> state) : s_(std::move(state)) {}

// The layout and the input follow a window that changed shape.
void GameSession::Refit() {
  State& s = *s_;
  if (!s.video->Refit()) return;
  s.engine->SetScreen(s.video->screen());
  s.renderer->SetScreen(s.video->width(), s.video->height(), s.video->pixelWidth(),
                        s.video->pixelHeight());
  s.log.Info("Screen: " + std::to_string(s.video->width()) + "x" +
             std::to_string(s.video->height()));
}
GameSession::~GameSession() = default;

std::unique_ptr<GameSession> GameSession::Open(const AppOptions& o,
                                               std::chrono::steady_clock::time_point started,
                                               int& exitCode) {
  auto s = std::make_unique<State>(o, started);
  SdlLog& log = s->log;
  exitCode = 1;
  ChooseVideoDriver(o);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log.Error(std::string("SDL could not start: ") + SDL_GetError());
    return nullptr;
  }
  s->sdlStarted = true;
  IMG_Init(IMG_INIT_PNG);

  if (!o.script.empty()) {
    std::string error;
    std::optional<std::string> text = ReadRegularFile(o.script, &error);
    if (text) s->script = ParseScript(*text, error);
    if (!s->script) {
      log.Error("Script " + o.script + " cannot be played: " + error);
      exitCode = 2;
      return nullptr;
    }
  }

  s->startup = StartUp(o, DataFolderSources::OfThisProcess(), log, exitCode);
  if (!s->startup) return nullptr;
  exitCode = 1;
  Startup& startup = *s->startup;
  const std::string& assets = startup.assets;
  s->config = startup.config.get();
  s->files = startup.files.get();
  s->settings = startup.settings.get();
  s->settingsLifecycle = std::make_unique<SettingsLifecycle>(*s->settings);
  s->device = std::make_unique<SdlDevice>(
      SdlDeviceOptions{o.lang, o.offline, s->config->GetString("app.id", ""),
                       s->config->GetString("store.webHost", "")},
      log);
  log.Info(std::string("Network: ") +
           (s->device->Reachability() == NetworkReachability::NotReachable ? "not reachable"
                                                                           : "reachable"));
  uint32_t seed = o.seed ? *o.seed : std::random_device{}();
  s->random = std::make_unique<SeededRandom>(seed);
  s->audio = SdlAudio::Open(assets, log);
  s->audio->SetClipsArriving(o.assetsArriving);
  s->assetsArriving = o.assetsArriving;
  // The first scene's sounds (its music) are decoded while the window and the renderer are made.
  if (auto first = ReadRegularFile(assets + "/" + startup.build[0].file, nullptr))
    s->audio->Prepare(scene_loader::AssetPaths(*first, {".wav", ".ogg"}));

  VideoOptions videoOptions;
  videoOptions.title = s->config->GetString("app.title", "Dress-up");
  videoOptions.renderer = o.renderer == "software" ? RendererChoice::Software
                          : o.renderer == "gl"     ? RendererChoice::Accelerated
                                                   : RendererChoice::Auto;
  videoOptions.vsync = o.fixedDt == 0;
  videoOptions.windowWidth = o.screenWidth;
  videoOptions.windowHeight = o.screenHeight;
  videoOptions.safeArea = {o.safeTop, o.safeRight, o.safeBottom, o.safeLeft};
  s->video = SdlVideo::Create(videoOptions, log);
  if (!s->video) return nullptr;
  SdlVideo& video = *s->video;
  TextureCacheOptions textureOptions;
#ifndef __EMSCRIPTEN__
  textureOptions.workerThreads =
      static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 3u));
#endif
#ifdef __EMSCRIPTEN__
  // No threads there: a scene's art is made during its transition, a little each frame.
  textureOptions.makeAheadWithoutWorkers = true;
#endif
  // A scripted run with a steady frame duration must draw the same frames on every machine.
  textureOptions.waitForArt = o.fixedDt > 0;
  textureOptions.softwareRenderer = video.software();
#ifndef __EMSCRIPTEN__
  // (A browser's data folder is read whole from IndexedDB before the game starts and written
  // back after each change: megabytes of rasterised art there would slow both.)
  textureOptions.diskCacheFolder = s->files->PersistentDataPath() + "/cache/art";
#endif
  s->textures = std::make_unique<TextureCache>(video.renderer(), assets, log, textureOptions);
  s->texts = std::make_unique<TextCache>(video.renderer(), TextCache::FindFont(assets, false),
                                         TextCache::FindFont(assets, true), log);
  s->texts->DrawInSoftware(video.software());
  s->renderer = std::make_unique<SceneRenderer>(video.renderer(), *s->textures, *s->texts,
                                                video.width(), video.height());
  s->renderer->SetScreen(video.width(), video.height(), video.pixelWidth(), video.pixelHeight());

  EngineOptions engineOptions;
  engineOptions.assetsRoot = assets;
  engineOptions.build = startup.build;
  engineOptions.screen = video.screen();
  // The texts follow the system language: the one given, else the preferred locales.
  engineOptions.languages =
      o.lang.empty() ? PreferredLocaleCodes() : std::vector<std::string>{o.lang};
  engineOptions.strict = false;  // a player's game logs programming errors and goes on
  engineOptions.canQuit = kCanQuit;
  engineOptions.assetsArriving = o.assetsArriving;
  // Art is made at the pixels it is drawn at: the logical sizes the scene gives, scaled to the
  // window's pixels.
  engineOptions.prepareArt = [textures = s->textures.get(), &video](const std::string& scene,
                                                                    const SceneArt& art) {
    const float scale = static_cast<float>(video.pixelWidth()) / std::max(1, video.width());
    std::vector<DeclaredArt> declared;
    declared.reserve(art.sprites.size());
    for (const SpriteData& a : art.sprites)
      declared.push_back({a.path, a.size.x * scale, a.size.y * scale});
    for (DeclaredArt& d : declared)
      d.shownAtStart = std::find(art.shown.begin(), art.shown.end(), d.path) != art.shown.end();
    for (const SceneArt::Covering& c : art.covering)
      for (DeclaredArt& d : declared)
        if (d.path == c.path) d.shownWidth = c.pixels.x * scale, d.shownHeight = c.pixels.y * scale;
    textures->Prepare(scene, declared);
  };
  engineOptions.artReady = [textures = s->textures.get()](const std::string& scene) {
    return textures->Ready(scene);
  };
  engineOptions.mostSecondsWaitedForArt =
      s->config->GetNumber("video.mostSecondsWaitedForArt", 3, {0, 3600});
#ifndef __EMSCRIPTEN__
  // A scene's saved looks are read while its transition plays, off the main thread.
  s->readAhead = std::make_unique<save::OutfitReadAhead>(*s->files);
  engineOptions.sceneComing = [ahead = s->readAhead.get(),
                               folder = s->files->PersistentDataPath()](const std::string& scene) {
    ahead->Start(Liora::SaveFilePathFor(folder, scene));
  };
#endif
  EngineServices services{s->settings, s->files,  s->device.get(), s->random.get(),
                          &log,        s->config, s->audio.get()};
  s->engine = std::make_unique<Engine>(services, engineOptions);
  if (s->readAhead) s->engine->ProvideService<save::OutfitReadAhead>(s->readAhead.get());
  s->sdks = std::make_unique<SdkServices>(*s->engine);
  s->photos = std::make_unique<SdlPhotoCamera>(video.renderer(), *s->renderer, *s->engine,
                                               PhotoKeeper(o, log));
  s->engine->ProvideService<IPhotoCamera>(s->photos.get());
  log.Info("Seed: " + std::to_string(seed) + "; opening scene " + startup.build[0].name);
  s->engine->LoadScene(startup.build[0].name);

  if (s->script) s->player.emplace(std::move(*s->script), log);
  if (!o.screenshotDir.empty()) {
    std::error_code ec;
    fs::create_directories(o.screenshotDir, ec);
  }
  s->last = std::chrono::steady_clock::now();
  exitCode = 0;
  return std::unique_ptr<GameSession>(new GameSession(std::move(s)));
}

bool GameSession::NeedsPacing() const {
  return s_->o.fixedDt == 0 && (!s_->video->vsynced() || !s_->presented);
}

void GameSession::SaveChangedSettings() {
  s_->settings->SaveIfChanged();
}

std::optional<ScreenBox> GameSession::Locate(std::string_view path) const {
  return ObjectOnScreen(*s_->engine, path);
}

int GameSession::ExitCode() const {
  return s_->exitCode;
}

void GameSession::AssetsArrived() {
  s_->assetsArriving = false;
  s_->engine->AssetsArrived();
  s_->audio->SetClipsArriving(false);
}

bool GameSession::WaitingForAssets() const {
  return s_->engine->waitingForAssets();
}

bool GameSession::Step() {
  State& s = *s_;
  const AppOptions& o = s.o;
  ILog& log = s.log;
  Engine& engine = *s.engine;
  SdlVideo& video = *s.video;
  bool running = true, backKey = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) running = false;
    if (e.type == SDL_KEYDOWN && IsBackKey(e.key.keysym.sym)) backKey = true;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) s.screenshotKey = true;
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
        e.type == SDL_RENDER_DEVICE_RESET)
      s.mustRedraw = true;  // shown, uncovered, resized or lost: the old frame may be gone
    s.settingsLifecycle->OnEvent(e);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Refit();
    FeedPointerEvent(e, s.feed, video.width(), video.height(), video.windowWidth(),
                     video.windowHeight());
  }
  if (!running) return false;
  // A scripted run with a steady frame duration plays the same everywhere: its game time stands
  // still while a scene waits for assets that are still downloading.
  if (o.fixedDt > 0 && s.assetsArriving && engine.waitingForAssets()) return true;

  auto now = std::chrono::steady_clock::now();
  float dt = o.fixedDt > 0 ? static_cast<float>(o.fixedDt)
                           : std::min(0.1f, std::chrono::duration<float>(now - s.last).count());
  s.last = now;
  if (s.player)
    s.player->FeedInput(
        engine.time() + dt, engine, s.feed, [&](const std::string& key) { PushKey(key, log); },
        [&](int w, int h) {
          video.Resize(w, h);
          Refit();
        });
  s.feed.Apply(engine.input());
  if (backKey) engine.input().PressBackKey();
  const std::string sceneBefore = engine.ActiveSceneName();
  FramePhases phases(now);
  engine.Frame(dt);
  phases.Mark("step");
  ++s.frames;
  if (std::optional<SceneLoadFailure> failed = engine.TakeSceneLoadFailure();
      failed && IsFatal(*failed)) {
    log.Error("Cannot go on without scene '" + failed->name + "'; quitting");
    s.exitCode = 1;
    return false;
  }
  s.settingsLifecycle->FrameEnded();
  phases.Mark("settings");
  // The back key's last step: the menu's second press, or a press where nothing handles it.
  if (engine.quitRequested()) {
    log.Info("Quit by key");
    return false;
  }
  if (engine.ActiveSceneName() != sceneBefore) {
    log.Info("Scene: " + engine.ActiveSceneName());
    s.textures->SceneShown(engine.ActiveSceneName());
    s.stats.SceneStarted(engine.ActiveSceneName(), s.SinceStart(std::chrono::steady_clock::now()));
    s.firstFrameOfScene = true;
  }

  std::vector<std::string> shots =
      s.player ? s.player->DueScreenshots(engine.time()) : std::vector<std::string>{};
  if (s.screenshotKey) shots.push_back("frame-" + std::to_string(s.frames));
  s.screenshotKey = false;
  // Drawing changes nothing in the game, so a scripted run may leave unseen frames out.
  const bool artArrived = s.textures->UploadFinished();
  phases.Mark("upload");
  // A frame that would show what is already on the screen is not drawn: an idle menu costs
  // little more than stepping the engine. Scripted runs with a steady frame duration draw
  // every frame, as measurements do.
  bool draw = !o.drawScreenshotsOnly || !s.firstFrameLogged || !shots.empty();
  // Before the first scene has its pictures there is nothing to show: the window stays as the
  // system made it, and the first frame drawn is the first scene's, complete.
  if (engine.ActiveSceneName().empty() && shots.empty()) draw = false;
  if (draw && shots.empty() && o.fixedDt == 0 && !o.drawEveryFrame) {
    const uint64_t signature = s.renderer->Signature(engine);
    draw = s.mustRedraw || artArrived || signature != s.shownSignature;
    s.shownSignature = signature;
  }
  s.presented = draw;
  if (draw) {
    s.mustRedraw = false;
    Camera* camera = engine.MainCamera();
    video.BeginFrame(!shots.empty());
    s.renderer->Draw(engine, camera ? camera->background : Color{0, 0, 0, 1});
    phases.Mark("draw");
    WriteScreenshots(video, o.screenshotDir, shots, log);
    video.Present();
    phases.Mark("present");
    const auto shown = std::chrono::steady_clock::now();
    const std::vector<std::string>& missed = s.textures->missedLastFrame();
    if (s.firstFrameOfScene && !missed.empty()) {
      std::string names;
      for (const std::string& path : missed) names += (names.empty() ? "" : ", ") + path;
      log.Info("First frame of " + engine.ActiveSceneName() + " lacks " +
               std::to_string(missed.size()) + " pictures not made yet: " + names);
    }
    s.firstFrameOfScene = false;
    s.stats.FrameDrawn(std::chrono::duration<double, std::milli>(shown - now).count(),
                       s.SinceStart(shown), static_cast<int>(missed.size()));
    // What a bug report needs to tell where a freeze came from.
    if (o.stats && phases.TotalMs() > 33 && shots.empty())
      log.Info(phases.Describe(engine.ActiveSceneName()));
  }
  if (!s.firstFrameLogged && draw) {
    s.firstFrameLogged = true;
    auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.started)
            .count();
    log.Info("First frame drawn after " + std::to_string(static_cast<int>(ms)) + " ms");
  }
  if (s.player && s.player->KillDue(engine.time())) {
    log.Info("Killed by script");
    std::fflush(nullptr);
    std::raise(SIGKILL);
  }
  if (s.player && s.player->QuitDue(engine.time())) {
    log.Info("Quit by script");
    running = false;
  }
  if (o.frames > 0 && s.frames >= o.frames) running = false;
  if (o.quitAfter >= 0 && engine.time() >= o.quitAfter - 1e-6) running = false;
  return running;
}

int RunGame(const AppOptions& o, std::chrono::steady_clock::time_point started) {
  int exitCode = 0;
  std::unique_ptr<GameSession> session = GameSession::Open(o, started, exitCode);
  if (!session) return exitCode;
  for (;;) {
    auto frameStart = std::chrono::steady_clock::now();
    if (!session->Step()) {
      exitCode = session->ExitCode();
      break;
    }
    if (session->NeedsPacing()) {
      double spent =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
              .count();
      // Sleeps until the next frame is due, or until input arrives.
      if (spent < 16) SDL_WaitEventTimeout(nullptr, static_cast<int>(16 - spent));
    }
  }
  session.reset();
  return exitCode;
}
