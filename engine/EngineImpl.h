#pragma once
// Engine internals shared by the engine's own files.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/SceneLoader.h"
#include "engine/Scheduler.h"
#include "engine/StringTable.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Particles.h"

struct Engine::Impl {
  Impl(Engine& e, EngineServices s, EngineOptions o)
      : self(e),
        services(s),
        options(std::move(o)),
        screen(options.screen),
        scheduler(e),
        assetsArriving(options.assetsArriving) {}

  Engine& self;
  EngineServices services;
  EngineOptions options;
  ScreenInfo screen;
  StringTable strings;
  Scheduler scheduler;
  class Input input;
  BackStack back;
  BackStack::Outcome lastBackPress = BackStack::Outcome::Ignored;
  bool quitRequested = false;

  bool building = false;  // objects are being built: OnCreate waits until the tree is complete
  double time = 0;
  float dt = 0;
  long frame = 0;
  float listenerVolume = 1;

  std::vector<std::unique_ptr<GameObject>> objects;  // every object, templates included
  std::vector<GameObject*> roots;                    // loaded top-level objects
  std::map<std::string, GameObject*, std::less<>> templates;
  std::string activeScene;

  std::vector<Component*> components;  // every live component, in creation order
  std::vector<Ref<Component>> pendingStart;
  std::vector<Ref<ParticleSystem>> particleSystems;
  std::vector<Ref<Animator>> animators;
  std::vector<Ref<LayoutGroup>> layouts;
  std::vector<Ref<ScrollList>> scrollLists;
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<Camera>> cameras;
  std::vector<Ref<Anchor>> anchors;
  std::vector<Ref<BoxCollider>> colliders;

  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double at = 0;
  };
  std::vector<PendingDestroy> destroyQueue;
  bool anyDead = false;

  std::optional<std::string> requestedScene;
  // The scene change that waits for its art (see EngineOptions::artReady), and since when.
  std::string waitingForArt;
  double waitingSince = 0;
  // Whether the change to `name` may happen now: its art is ready, or it waited long enough.
  bool ArtReadyFor(const std::string& name);
  bool sceneChangeUnderWay = false;
  std::optional<SceneLoadFailure> sceneLoadFailure;
  struct BackgroundLoad {
    std::shared_ptr<SceneLoad> load;
    double readyAt = 0;
  };
  std::vector<BackgroundLoad> backgroundLoads;
  std::map<std::string, float> minimumLoadTime;
  std::map<std::string, Sprite, std::less<>> sprites;
  std::string preparedScene;  // the last scene whose art was announced
  // While assets arrive: the art each scene names, the scenes whose art is all there, the scene
  // to prepare once its art is, and whether a switch is held for art.
  bool assetsArriving = false;
  std::map<std::string, std::vector<std::string>> sceneArtPaths;
  std::set<std::string> sceneArtThere;
  std::string preparePending;
  bool waitingForAssets = false;
  bool SceneArtMissing(const std::string& name);
  struct SceneAssets {
    std::vector<SpriteData> art;                      // the images the scene file names
    std::vector<std::string> clips;                   // and its sounds
    std::vector<scene_loader::CoveringArt> covering;  // what fills the screen at first
    std::vector<std::string> shown;                   // the art of its active objects
  };
  std::map<std::string, SceneAssets> sceneAssets;

  // Pointer dispatch state (engine/Pointer.cpp).
  struct Pointer {
    bool down = false;
    Vector2 start;
    Vector2 last;
    Ref<Button> pressed;
    Ref<ScrollList> scroll;
    bool dragging = false;
    bool captured = false;    // pressed on UI: colliders do not see it
    bool handedOver = false;  // slid off the control it pressed: the scene sees it too
  } pointer;

  // Lifecycle helpers (engine/Engine.cpp).
  void Register(Component& c);
  void Create(Component& c);  // OnCreate once, when active
  void OnActivated(GameObject& o);
  void DestroyNow(GameObject& o);
  void DestroyComponentNow(Component& c);
  void RemoveDead();
  // False when the scene could not be loaded (logged; the current scene stays).
  bool SwitchScene(const std::string& name);
  // Makes the scene of `json` current unless it fails any loading check or lacks one of the
  // component types of `needs`; otherwise the current scene stays (logged).
  bool LoadScene(const std::string& name, const std::string& json,
                 const std::vector<std::string>& needs);
  static std::vector<std::string> Missing(const std::vector<GameObject*>& roots,
                                          const std::vector<std::string>& needs);
  // OnStart for every waiting component that is active and enabled.
  void StartPending();
  // Logs a scene that cannot be loaded (the current one stays) and records it for the game.
  void FailSceneLoad(const std::string& name, const std::string& why);
  void PlaceCanvases();
  void TranslateTexts(GameObject& root);
  void FitCameras();
  void ApplyAnchors();
  void RunLayouts();
  void DispatchPointer();
  GameObject* AdoptRoot(GameObject* o);
  void MarkTemplate(GameObject& root);
  std::string ReadAsset(const std::string& path, bool* ok, std::string* error = nullptr);
};
