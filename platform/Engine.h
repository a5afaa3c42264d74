#pragma once
// The engine as the components see it: time, objects, scenes, view, input, audio, services.
//
// Frame order (Engine::Frame):
//   1. the clock advances by the frame's duration;
//   2. components that have not started yet and are active get OnStart;
//   3. input: pointer presses and releases reach buttons, scroll lists and colliders (OnTap),
//      then a press of the back key reaches the back stack (platform/BackStack.h);
//   4. timed calls that are due, in order of due time;
//   5. routines whose wait is over, in order of start;
//   6. OnUpdate of every active, enabled component;
//   7. animators, then particles, advance; canvases and layout groups are placed again;
//   8. end of frame: delayed and requested destruction, then a requested scene switch
//      (a load by name, or a background load that has completed); after a switch step 2
//      runs once more, so a scene's components have started before it is first drawn; the
//      back stack forgets what is no longer shown.
// From BeginSceneChange to the next scene switch, step 3 serves only objects kept across loads.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/BackStack.h"
#include "platform/Config.h"
#include "platform/Device.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Random.h"
#include "platform/Scenes.h"
#include "platform/Sprite.h"
#include "platform/Storage.h"

struct EngineServices {
  IStoredSettings* settings = nullptr;
  IFileSystem* files = nullptr;
  IDevice* device = nullptr;
  IRandom* random = nullptr;
  ILog* log = nullptr;
  IConfig* config = nullptr;
  IAudioBackend* audio = nullptr;
};

// The art a scene file names, told before the scene is loaded.
struct SceneArt {
  std::vector<SpriteData> sprites;
  // What fills the screen from the scene's first frame (its background) and the size it is
  // shown at there, in logical pixels.
  struct Covering {
    std::string path;
    Vector2 pixels;
  };
  std::vector<Covering> covering;
  // The art of the objects the scene file has active: what its first frame shows.
  std::vector<std::string> shown;
};

struct EngineOptions {
  std::string assetsRoot = "assets";
  std::vector<BuildEntry> build;  // the build list; index 0 opens first
  ScreenInfo screen;
  // Cameras widen or narrow their view with the screen's height (see Camera::viewScale); off,
  // a camera shows what its scene says on any screen (tests that measure in pixels).
  bool fitCamerasToScreen = true;
  // The player's languages, most preferred first ("ru", "pt-BR"); the texts come from the first
  // that has a string table, else English.
  std::vector<std::string> languages;
  // Programming errors (a timed call of an unknown operation) throw instead of only logging.
  bool strict = true;
  // Told which art a scene shows before it is loaded, so the backend can make it ready ahead.
  std::function<void(const std::string& scene, const SceneArt& art)> prepareArt;
  // Whether the art announced for a scene is ready to be shown. A scene change (a load, a
  // background load's end) waits for it, so the scene's first frame shows every picture; after
  // `mostSecondsWaitedForArt` of game time it goes ahead regardless (logged).
  std::function<bool(const std::string& scene)> artReady;
  double mostSecondsWaitedForArt = 3;
  // Told which scene comes next, when its art is announced, for whatever else it may read ahead.
  std::function<void(const std::string& scene)> sceneComing;
  // Whether the game can end itself (a browser page cannot close its tab).
  bool canQuit = true;
  // Assets still arrive while the game runs (a browser downloads the scenes' art after the
  // menu is up): a scene whose art is not all there yet is switched to, and its art prepared,
  // once it is. Engine::AssetsArrived ends the wait, whatever came.
  bool assetsArriving = false;
};

// A scene that could not be loaded; the scene that was current (if any) stayed.
struct SceneLoadFailure {
  std::string name;
  int buildIndex = -1;    // -1: not in the build
  bool hadScene = false;  // a scene was current when the load failed
};

class Engine {
 public:
  Engine(EngineServices services, EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame of `dt` seconds (see the frame order above).
  void Frame(float dt);
  float deltaTime() const;
  double time() const;
  long frameCount() const;

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Copies an object's subtree with all components. With a parent the copy keeps the
  // original's local placement under it; without one it becomes a root with the original's
  // local placement as its world placement.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation);
  // Destruction happens at the end of the frame, or `delay` seconds later.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);
  // The object (moved to the top level if needed) survives scene loads.
  void KeepAcrossLoads(GameObject* object);
  // A loaded object by path from a root, e.g. "Canvas/Doll".
  GameObject* Find(std::string_view path) const;
  const std::vector<GameObject*>& Roots() const;
  // Every loaded object (scene and kept ones), parents before children.
  std::vector<GameObject*> AllObjects() const;
  template <class T>
  T* FindComponent() const;  // first active component of the type among loaded objects
  template <class T>
  std::vector<T*> FindComponents() const;
  // A template from the resources by name (assets/templates/NAME.json), built once. Templates
  // are not part of any scene; copy them with Instantiate.
  GameObject* LoadTemplate(std::string_view name);

  // Scenes.
  void LoadScene(std::string_view name);
  // A scene change is under way (its burst plays before the load): until the next scene switch,
  // pointers reach only objects kept across loads (overlays such as an ad), not the scene's own,
  // whose taps and drags can no longer change where the game goes.
  void BeginSceneChange();
  bool sceneChangeUnderWay() const;
  // Announces the scene that comes next (a transition is about to load it): its art is made
  // ready while the current scene still plays. Loads announce their scene themselves.
  void PrepareScene(std::string_view name);
  std::shared_ptr<const SceneLoad> LoadSceneInBackground(int buildIndex);
  const std::string& ActiveSceneName() const;
  const std::vector<BuildEntry>& Build() const;
  // Builds a scene from JSON text now, replacing the current one (tests, tools). Text that is
  // not a scene replaces nothing: false, logged and recorded as a failed load.
  bool LoadSceneFromText(const std::string& name, const std::string& json);
  // The last scene load that failed since the previous call, if any.
  std::optional<SceneLoadFailure> TakeSceneLoadFailure();
  // Background loads of this scene take at least this long (tests of slow loads).
  void SetMinimumLoadTime(const std::string& scene, float seconds);
  // Every asset that was still arriving (EngineOptions::assetsArriving) is there, or will not
  // come: a scene held for its art is switched to at the end of the next frame.
  void AssetsArrived();
  // A scene switch waits for its art to arrive (the player sees the scene before it meanwhile).
  bool waitingForAssets() const;

  // View and input.
  Camera* MainCamera() const;
  const ScreenInfo& screen() const;
  void SetScreen(const ScreenInfo& screen);
  class Input& input();
  bool Raycast(const Ray& ray, RaycastHit& hit) const;
  // What the back key does (see platform/BackStack.h).
  BackStack& back();
  BackStack::Outcome lastBackPress() const;  // of the latest frame with a press

  // Ending the game: a request the app carries out after the frame, where it can.
  bool CanQuit() const;
  void RequestQuit();
  bool quitRequested() const;
  // UI elements under a screen point, topmost first (buttons, images that block pointers).
  std::vector<GameObject*> UiHits(Vector2 screen) const;
  // The button a press at a screen point would press, or null.
  Button* ButtonAt(Vector2 screen) const;
  // Where a UI element answers the pointer, in screen pixels: its rectangle, for a button grown
  // to at least kMinimumHitSide each way. False when it has no rectangle.
  bool HitRectOf(const GameObject& object, Rect& rect) const;
  // The button a finger (or the mouse) holds down now and would click if lifted here: null once
  // the press became a drag or while the pointer is off the button.
  const Button* PressedButton() const;

  // Audio.
  float ListenerVolume() const;
  void SetListenerVolume(float volume);
  IAudioBackend& audio();

  // Services.
  IStoredSettings& settings();
  IFileSystem& files();
  IDevice& device();
  IRandom& random();
  ILog& log();
  const IConfig& config() const;
  // SDKs and other services the engine does not know, by interface type.
  template <class T>
  T* Service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  void ProvideService(T* service) {
    services_[typeid(T)] = service;
  }

  // Texts the player reads, by key (assets/strings/): the player's language's, else English's,
  // else the key itself (logged).
  std::string Translate(std::string_view key) const;
  // The code of the language the texts are in ("en", "ru", "pt-BR").
  const std::string& TextLanguage() const;

  // Assets.
  Sprite LoadSprite(std::string_view path);
  const std::string& assetsRoot() const;
  bool strict() const;

  // Reports a programming error: logs it and, when strict, throws std::logic_error.
  void Fail(const std::string& message);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::unordered_map<std::type_index, void*> services_;
};

template <class T>
T* Engine::FindComponent() const {
  for (GameObject* o : AllObjects())
    if (o->activeInHierarchy())
      if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindComponents() const {
  std::vector<T*> out;
  for (GameObject* o : AllObjects())
    if (o->activeInHierarchy())
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}
