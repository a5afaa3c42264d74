/*
 * Runs the engine behind Impl: it owns game objects, advances them once per Frame and replaces one
 * scene with another. Objects live in `objects`, while roots, components and the typed lists only
 * point into it, so death comes in two steps: DestroyNow marks and unlinks, RemoveDead frees.
 * LoadScene and LoadSceneInBackground just record a request; Frame acts on it after updates and
 * destruction, once the scene's art has arrived and is ready. A new scene is built beside the old
 * one, which is destroyed only when the new one passes its checks. The `building` flag holds back
 * OnCreate until a tree is complete.
 */
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/EngineImpl.h"
#include "engine/ObjectCopier.h"
#include "engine/RegularFile.h"
#include "engine/SceneLoader.h"

// impl_ must exist before the body runs, since the text table is read through ReadAsset and logged
// through the services held there.
Engine::Engine(EngineServices services, EngineOptions options)
    : impl_(std::make_unique<Impl>(*this, services, std::move(options))) {
  if (impl_->services.audio) impl_->services.audio->SetListenerVolume(impl_->listenerVolume);
  auto& impl = *impl_;
  impl.strings = StringTable::Load(
      impl.options.languages,
      [&impl](const std::string& path) -> std::optional<std::string> {
        // `ok` separates an empty file, which gives an empty string, from an unreadable one, which
        // gives nothing.
        bool ok = false;
        std::string text = impl.ReadAsset(path, &ok);
        return ok ? std::optional<std::string>(std::move(text)) : std::nullopt;
      },
      *impl.services.log);
  impl.services.log->Info("Texts: " + impl.strings.language());
}

// A key without a text comes back as the key itself, with a warning, so the caller always has
// something to show.
std::string Engine::Translate(std::string_view key) const {
  if (const std::string* text = impl_->strings.Find(key)) return *text;
  impl_->services.log->Warning("Texts: no text for " + std::string(key));
  return std::string(key);
}

const std::string& Engine::TextLanguage() const {
  return impl_->strings.language();
}

// Walks the whole tree under `root`. A Text with an empty key keeps the text it has.
void Engine::Impl::TranslateTexts(GameObject& root) {
  for (auto& c : root.components())
    if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->key.empty())
      t->text = self.Translate(t->key);
  for (GameObject* child : root.children()) TranslateTexts(*child);
}

Engine::~Engine() {
  auto& impl = *impl_;
  // Tear down like a scene switch that keeps nothing: OnDestroy runs for every live component.
  std::vector<GameObject*> all = impl.roots;
  // Templates are not among the roots (MarkTemplate takes them out), so they are added here. The
  // list is a copy because DestroyNow erases from impl.roots.
  for (auto& [name, t] : impl.templates) all.push_back(t);
  for (GameObject* o : all)
    if (o->IsAlive()) impl.DestroyNow(*o);
  impl.RemoveDead();
  impl.scheduler.Prune();
  impl.objects.clear();
}

// --- Lifecycle --------------------------------------------------------------------------------

void Engine::Impl::Register(Component& c) {
  // The typed lists below let the frame passes visit their own kind of component without casting
  // every component each frame. They hold Refs, which test false once the component is dead, until
  // RemoveDead drops them.
  components.push_back(&c);
  if (auto* p = dynamic_cast<ParticleSystem*>(&c)) particleSystems.emplace_back(p);
  if (auto* a = dynamic_cast<Animator*>(&c)) animators.emplace_back(a);
  if (auto* l = dynamic_cast<LayoutGroup*>(&c)) layouts.emplace_back(l);
  if (auto* s = dynamic_cast<ScrollList*>(&c)) scrollLists.emplace_back(s);
  if (auto* v = dynamic_cast<Canvas*>(&c)) canvases.emplace_back(v);
  if (auto* m = dynamic_cast<Camera*>(&c)) cameras.emplace_back(m);
  if (auto* a = dynamic_cast<Anchor*>(&c)) anchors.emplace_back(a);
  if (auto* b = dynamic_cast<BoxCollider*>(&c)) colliders.emplace_back(b);
}

// Does nothing for a component already created, dead, inactive or about to be destroyed, so it may
// be called again for the same one.
void Engine::Impl::Create(Component& c) {
  GameObject& o = c.gameObject();
  if (c.created_ || o.pendingDestroy_ || !o.activeInHierarchy() || !c.IsAlive()) return;
  // Set before the call, so that activating the object from inside OnCreate does not run OnCreate
  // a second time.
  c.created_ = true;
  c.OnCreate();
  // OnCreate may have destroyed its own component or object; such a component must not wait for a
  // start.
  if (c.IsAlive() && !o.pendingDestroy_) pendingStart.emplace_back(&c);
}

void Engine::Impl::OnActivated(GameObject& o) {
  // During a build the tree is still incomplete; ObjectCopier::CreateAll is called for it once
  // `building` is back to false.
  if (building) return;
  // Children are refreshed first by RefreshActiveInHierarchy, so walk just this object.
  for (auto& c : o.components_) {
    // Three cases: a component never created is created now; one created but not started is queued
    // again, because StartPending drops those it finds inactive; a started Animator plays from its
    // beginning. A component queued twice still starts once, as StartPending checks started_.
    if (!c->created_)
      Create(*c);
    else if (!c->started_)
      pendingStart.emplace_back(c.get());
    else if (auto* a = dynamic_cast<Animator*>(c.get()))
      a->Rewind();
  }
}

// Takes the object out of the tree with everything below it, but frees no memory: pointers to it
// stay valid until RemoveDead. Children go before the object's own components, so their OnDestroy
// runs first.
void Engine::Impl::DestroyNow(GameObject& o) {
  if (!o.IsAlive()) return;
  o.pendingDestroy_ = true;
  // A copy, because each child erases itself from o.children_ as it is destroyed.
  std::vector<GameObject*> children = o.children_;
  for (GameObject* child : children) DestroyNow(*child);
  for (auto& c : o.components_) DestroyComponentNow(*c);
  if (o.parent_)
    std::erase(o.parent_->children_, &o);
  else
    std::erase(roots, &o);
  o.parent_ = nullptr;
  o.children_.clear();
  o.MarkDead();
  anyDead = true;
}

void Engine::Impl::DestroyComponentNow(Component& c) {
  if (!c.IsAlive()) return;
  // A component that never had its OnCreate gets no OnDestroy either. StopAll comes after the
  // call, so it also ends whatever OnDestroy itself scheduled for the component.
  if (c.created_) c.OnDestroy();
  scheduler.StopAll(c);
  c.MarkDead();
  anyDead = true;
}

// Frees what the destroy functions marked. Pointers to dead components and objects are invalid
// afterwards.
void Engine::Impl::RemoveDead() {
  if (!anyDead) return;
  anyDead = false;
  // `components` holds plain pointers, so it is cleared of dead ones while they can still be
  // asked; the owners are erased further down.
  std::erase_if(components, [](Component* c) { return !c->IsAlive(); });
  scheduler.Prune();
  for (auto& o : objects) {
    if (!o->IsAlive()) continue;
    std::erase_if(o->components_,
                  [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
  }
  std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
  auto dead = [](const auto& ref) { return !ref; };
  std::erase_if(particleSystems, dead);
  std::erase_if(animators, dead);
  std::erase_if(layouts, dead);
  std::erase_if(scrollLists, dead);
  std::erase_if(canvases, dead);
  std::erase_if(cameras, dead);
  std::erase_if(anchors, dead);
  std::erase_if(colliders, dead);
  std::erase_if(pendingStart, dead);
}

// Adds the object to the roots unless it has a parent, is a template or is already there, so
// calling it twice adds no duplicate.
GameObject* Engine::Impl::AdoptRoot(GameObject* o) {
  if (!o->parent_ && !o->isTemplate_ && std::find(roots.begin(), roots.end(), o) == roots.end())
    roots.push_back(o);
  return o;
}

// Out of the roots, the tree is no longer found by Find or AllObjects and is not destroyed by a
// scene switch. Every object in it is marked, so AdoptRoot refuses each of them later.
void Engine::Impl::MarkTemplate(GameObject& root) {
  std::erase(roots, &root);
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->isTemplate_ = true;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  root.RefreshActiveInHierarchy(false);
}

// `ok` must not be null, as it is written on each call; `error` is optional. An empty result alone
// does not mean failure.
std::string Engine::Impl::ReadAsset(const std::string& path, bool* ok, std::string* error) {
  std::optional<std::string> bytes = ReadRegularFile(options.assetsRoot + "/" + path, error);
  *ok = bytes.has_value();
  return bytes ? std::move(*bytes) : std::string();
}

// --- Frame ------------------------------------------------------------------------------------

// Starts: components made during a start get theirs in the same pass.
void Engine::Impl::StartPending() {
  // Eight passes bound a chain in which each start creates another component to start; what is
  // left over waits for the next call.
  for (int pass = 0; pass < 8 && !pendingStart.empty(); ++pass) {
    std::vector<Ref<Component>> batch;
    // Swapping gives the loop a list of its own, so starts that queue further components do not
    // disturb it.
    batch.swap(pendingStart);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->started_ || c->gameObject().pendingDestroy_) continue;
      if (!c->gameObject().activeInHierarchy()) continue;  // re-queued when activated
      // A disabled component stays queued and gets its start in a later pass or frame, once it is
      // enabled.
      if (!c->enabled) {
        pendingStart.push_back(ref);
        continue;
      }
      c->started_ = true;
      c->OnStart();
    }
    // When only disabled components remain, more passes would change nothing. An empty queue also
    // ends the loop here.
    if (std::all_of(pendingStart.begin(), pendingStart.end(),
                    [](const Ref<Component>& r) { return r && !r->enabled; }))
      break;
  }
}

// One step of the game, in a fixed order: layout, starts, input, scheduled work, updates,
// animation, layout again, destruction, scene switch. `dt` is in seconds and is added to the time
// that delays and load times are measured against.
void Engine::Frame(float dt) {
  auto& impl = *impl_;
  ++impl.frame;
  impl.dt = dt;
  impl.time += dt;

  // Placed before the pointer is dispatched, so input meets this frame's positions. The second
  // placement below picks up what starts, input, updates and animation moved.
  impl.PlaceCanvases();
  impl.RunLayouts();

  impl.StartPending();

  impl.DispatchPointer();
  if (impl.input.GetBackKeyDown()) {
    impl.lastBackPress = impl.back.Press(impl.sceneChangeUnderWay, *impl.services.log);
    // A back press that nothing handled asks to quit, which RequestQuit ignores where the game
    // cannot end itself.
    if (impl.lastBackPress == BackStack::Outcome::Unhandled) RequestQuit();
  }
  impl.scheduler.RunTimedCalls();
  impl.scheduler.RunRoutines();

  // The count is taken once, so components created during these updates get their first OnUpdate
  // next frame at the earliest. Access by index stays valid when the vector grows.
  const size_t count = impl.components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = impl.components[i];
    if (c->IsAlive() && c->started_ && c->isActiveAndEnabled() && !c->gameObject().pendingDestroy_)
      c->OnUpdate();
  }

  for (size_t i = 0; i < impl.animators.size(); ++i)
    if (Animator* a = impl.animators[i].get(); a && a->gameObject().activeInHierarchy())
      a->Advance(dt);
  for (size_t i = 0; i < impl.particleSystems.size(); ++i)
    if (ParticleSystem* p = impl.particleSystems[i].get(); p && p->gameObject().activeInHierarchy())
      p->Simulate(dt);
  impl.PlaceCanvases();
  impl.RunLayouts();

  // End of frame: destruction, then a scene switch.
  if (!impl.destroyQueue.empty()) {
    // Due entries are moved out first, because an OnDestroy may call Destroy and add to
    // destroyQueue. Entries added that way wait until the next frame.
    std::vector<Impl::PendingDestroy> due;
    std::erase_if(impl.destroyQueue, [&](const Impl::PendingDestroy& d) {
      // The target died in some other way, for example with its parent, so the entry is dropped.
      if (!d.object && !d.component) return true;
      // The small tolerance keeps rounding in the summed time from costing a frame. Destroyed at
      // 2.0 with a delay of 0.5, an object is due at 2.5 and goes in the first frame whose time is
      // at least 2.499999.
      if (d.at > impl.time + 1e-6) return false;
      due.push_back(d);
      return true;
    });
    for (auto& d : due) {
      if (GameObject* o = d.object.get())
        impl.DestroyNow(*o);
      else if (Component* c = d.component.get())
        impl.DestroyComponentNow(*c);
    }
  }
  impl.RemoveDead();

  bool switched = false;
  bool held = false;  // a switch waits for its art to arrive, before waiting for it to be made
  if (impl.requestedScene) {
    std::string name = *impl.requestedScene;
    held = impl.SceneArtMissing(name);
    // ArtReadyFor is asked only once the files are there, because its first call starts the clock
    // that limits the wait.
    if (!held && impl.ArtReadyFor(name)) {
      // Cleared before the switch, so that a LoadScene made by the new scene's OnCreate is kept
      // for the next frame.
      impl.requestedScene.reset();
      switched = impl.SwitchScene(name);
    }
  }
  for (auto& load : impl.backgroundLoads) {
    if (load.load->isDone || impl.time + 1e-6 < load.readyAt) continue;
    if (impl.SceneArtMissing(load.load->name)) {
      held = true;
      break;
    }
    if (!impl.ArtReadyFor(load.load->name)) continue;
    // Done means the waiting is over, not that the scene loaded: SwitchScene may still fail and
    // record the failure.
    load.load->isDone = true;
    // The name is copied because clearing the list ends the entry that `load` refers to. Clearing
    // also drops the other background loads: the first one ready wins.
    std::string name = load.load->name;
    impl.backgroundLoads.clear();
    switched = impl.SwitchScene(name) || switched;
    break;
  }
  // Logged when the hold begins, not in every frame it lasts.
  if (held && !impl.waitingForAssets) log().Info("Scene switch waits for its art to arrive");
  impl.waitingForAssets = held;
  // The new scene is drawn after this frame, so it starts now: what it shows first is what
  // its start steps made of it (a full-screen background sized, a deck's first card out).
  if (switched) {
    impl.StartPending();
    impl.PlaceCanvases();
    impl.RunLayouts();
  }
  impl.back.Refresh();
}

float Engine::deltaTime() const {
  return impl_->dt;
}
double Engine::time() const {
  return impl_->time;
}
long Engine::frameCount() const {
  return impl_->frame;
}

// --- Objects ----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  // The engine keeps ownership; the caller gets a plain pointer that is good until the object is
  // destroyed and removed.
  impl_->objects.push_back(std::move(owned));
  if (parent) {
    o->SetParent(parent, false);
  } else {
    impl_->AdoptRoot(o);
  }
  return o;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
  auto& impl = *impl_;
  // When this is called in the middle of another build, the flag stays set and creation is left to
  // the outer build. Otherwise OnCreate runs here, after the copy has its parent.
  bool wasBuilding = impl.building;
  impl.building = true;
  GameObject* copy = ObjectCopier(*this).Copy(original);
  if (parent)
    copy->SetParent(parent, false);
  else
    impl.AdoptRoot(copy);
  impl.building = wasBuilding;
  if (!wasBuilding) ObjectCopier::CreateAll(*this, *copy);
  return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation) {
  auto& impl = *impl_;
  bool wasBuilding = impl.building;
  impl.building = true;
  GameObject* copy = ObjectCopier(*this).Copy(original);
  impl.AdoptRoot(copy);
  // Position and rotation are set before CreateAll, so OnCreate already sees them.
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  impl.building = wasBuilding;
  if (!wasBuilding) ObjectCopier::CreateAll(*this, *copy);
  return copy;
}

// Destruction happens at the end of a frame, never inside this call. Without a delay the object is
// marked at once, which stops its updates and any pending start; with one it lives on normally
// until the time is up.
void Engine::Destroy(GameObject* object, float delay) {
  if (!object || !object->IsAlive()) return;
  if (delay <= 0) object->pendingDestroy_ = true;
  impl_->destroyQueue.push_back({Ref<GameObject>(object), nullptr, impl_->time + delay});
}

void Engine::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  impl_->destroyQueue.push_back({nullptr, Ref<Component>(component), impl_->time});
}

// LoadScene checks persistence on roots alone, so an object with a parent is first detached to
// become one.
void Engine::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  if (object->parent()) object->SetParent(nullptr, true);
  object->persistent_ = true;
}

// Looks among the roots by name, then below them: for "a/b/c" it finds a root "a" and asks it for
// "b/c". Several roots may share a name, so a failed search goes on to the next.
GameObject* Engine::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : impl_->roots) {
    if (root->name() != first || !root->IsAlive()) continue;
    if (slash == std::string_view::npos) return root;
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

const std::vector<GameObject*>& Engine::Roots() const {
  return impl_->roots;
}

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  // Pushed in reverse, so that popping gives parents before children and siblings in their own
  // order. A dead object is skipped with everything below it.
  std::vector<GameObject*> stack(impl_->roots.rbegin(), impl_->roots.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->IsAlive()) continue;
    out.push_back(o);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// The result is shared by all callers of that name and stays owned by the engine. A failure
// returns null and is not remembered, so the next call reads the file again.
GameObject* Engine::LoadTemplate(std::string_view name) {
  auto& impl = *impl_;
  if (auto it = impl.templates.find(name); it != impl.templates.end()) return it->second;
  std::string file = "templates/" + std::string(name) + ".json";
  bool ok = false;
  std::string error;
  std::string text = impl.ReadAsset(file, &ok, &error);
  if (!ok) {
    log().Error("Template '" + std::string(name) + "' not found (" + error + ")");
    return nullptr;
  }
  GameObject* t = scene_loader::BuildTemplate(*this, text, file);
  if (t) impl.TranslateTexts(*t);
  if (t) impl.templates.emplace(std::string(name), t);
  return t;
}

// --- Scenes -----------------------------------------------------------------------------------

void Engine::LoadScene(std::string_view name) {
  // Only a request: the switch comes at the end of a frame. A second request before then replaces
  // the first.
  impl_->requestedScene = std::string(name);
  PrepareScene(name);
}

// Announces a coming scene's pictures and sounds so that they can be made ready ahead of the
// switch. Asking again for the scene prepared last does nothing, nor does asking when no one
// listens.
void Engine::PrepareScene(std::string_view name) {
  auto& impl = *impl_;
  if ((!impl.options.prepareArt && !impl.services.audio && !impl.options.sceneComing) ||
      name == impl.preparedScene)
    return;
  // Art that has not arrived would be remembered as missing.
  if (impl.SceneArtMissing(std::string(name))) {
    // Kept for AssetsArrived, which prepares the scene then. A later scene overwrites it.
    impl.preparePending = std::string(name);
    return;
  }
  impl.preparePending.clear();
  impl.preparedScene = std::string(name);
  auto known = impl.sceneAssets.find(impl.preparedScene);
  // The file is read once per scene and its asset lists are kept, also when it could not be read:
  // the lists are then empty.
  if (known == impl.sceneAssets.end()) {
    auto entry = std::find_if(impl.options.build.begin(), impl.options.build.end(),
                              [&](const BuildEntry& e) { return e.name == name; });
    if (entry == impl.options.build.end()) return;  // reported when it is loaded
    bool ok = false;
    std::string text = impl.ReadAsset(entry->file, &ok);
    Impl::SceneAssets assets;
    if (ok) {
      for (const std::string& path : scene_loader::AssetPaths(text, {".svg", ".png"}))
        if (Sprite sprite = LoadSprite(path)) assets.art.push_back(sprite.data());
      assets.clips = scene_loader::AssetPaths(text, {".wav", ".ogg"});
      if (impl.options.prepareArt) {
        assets.covering = scene_loader::FindCoveringArt(text);
        assets.shown = scene_loader::ShownArt(text);
      }
    }
    known = impl.sceneAssets.emplace(impl.preparedScene, std::move(assets)).first;
  }
  if (impl.options.prepareArt) {
    SceneArt art{known->second.art, {}, known->second.shown};
    for (const scene_loader::CoveringArt& c : known->second.covering) {
      // A size that is zero or less in either direction is replaced by the sprite's own. The
      // result is scaled to cover the current screen: at a scale of 2, a picture of 100 by 50 is
      // announced as 200 by 100.
      Vector2 size = c.size;
      if (size.x <= 0 || size.y <= 0)
        if (Sprite sprite = LoadSprite(c.path)) size = sprite->size;
      Anchor cover;
      cover.cover = true;
      const float scale = PlacementFor(cover, impl.screen).scale;
      if (size.x > 0 && size.y > 0) art.covering.push_back({c.path, size * scale});
    }
    impl.options.prepareArt(impl.preparedScene, art);
  }
  if (impl.options.sceneComing) impl.options.sceneComing(impl.preparedScene);
  if (impl.services.audio) impl.services.audio->Prepare(known->second.clips);
}

// Answers false for every scene once assetsArriving is cleared. Before that, a scene whose files
// were all found is remembered, so the disk is not asked about it again.
bool Engine::Impl::SceneArtMissing(const std::string& name) {
  if (!assetsArriving || sceneArtThere.count(name)) return false;
  auto known = sceneArtPaths.find(name);
  if (known == sceneArtPaths.end()) {
    auto entry = std::find_if(options.build.begin(), options.build.end(),
                              [&](const BuildEntry& e) { return e.name == name; });
    bool ok = false;
    std::string text = entry == options.build.end() ? "" : ReadAsset(entry->file, &ok);
    // A scene that cannot be read waits for nothing: its load says what is wrong.
    known = sceneArtPaths
                .emplace(name, ok ? scene_loader::AssetPaths(text, {".svg", ".png"})
                                  : std::vector<std::string>{})
                .first;
  }
  for (const std::string& path : known->second)
    if (!IsRegularFile(options.assetsRoot + "/" + path, nullptr)) return true;
  sceneArtThere.insert(name);
  return false;
}

void Engine::AssetsArrived() {
  auto& impl = *impl_;
  if (!impl.assetsArriving) return;
  // Cleared first, because PrepareScene asks SceneArtMissing and would otherwise put the scene
  // back in preparePending.
  impl.assetsArriving = false;
  if (!impl.preparePending.empty()) PrepareScene(std::exchange(impl.preparePending, ""));
}

bool Engine::waitingForAssets() const {
  return impl_->waitingForAssets;
}

// The flag is handed to the back stack with each back press. It is cleared by the next scene load,
// successful or not.
void Engine::BeginSceneChange() {
  impl_->sceneChangeUnderWay = true;
}

bool Engine::sceneChangeUnderWay() const {
  return impl_->sceneChangeUnderWay;
}

std::shared_ptr<const SceneLoad> Engine::LoadSceneInBackground(int buildIndex) {
  auto& impl = *impl_;
  auto load = std::make_shared<SceneLoad>();
  load->buildIndex = buildIndex;
  // A bad index gives a load that never enters backgroundLoads, so no frame will mark it done.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(impl.options.build.size())) {
    log().Error("No scene with build index " + std::to_string(buildIndex));
    return load;
  }
  load->name = impl.options.build[buildIndex].name;
  PrepareScene(load->name);
  float minimum = 0;
  if (auto it = impl.minimumLoadTime.find(load->name); it != impl.minimumLoadTime.end())
    minimum = it->second;
  // The minimum counts from this call: asked for at time 10 with a minimum of 1.5, the scene may
  // not switch before 11.5, however soon its art is ready.
  impl.backgroundLoads.push_back({load, impl.time + minimum});
  return load;
}

bool Engine::Impl::ArtReadyFor(const std::string& name) {
  if (!options.artReady) return true;
  // The clock starts when a scene is first asked about and restarts when the name changes. First
  // asked at 5.0 and ready at 5.25, a scene is logged as having waited 250 ms.
  if (waitingForArt != name) {
    waitingForArt = name;
    waitingSince = time;
  }
  const double waited = time - waitingSince;
  const bool ready = options.artReady(name);
  // Past the limit the answer becomes true although the pictures are not ready, so slow art delays
  // a scene but cannot block it for good.
  if (!ready && waited < options.mostSecondsWaitedForArt) return false;
  if (!ready)
    services.log->Warning("Scene " + name + ": its pictures are not all made after " +
                          std::to_string(static_cast<int>(waited * 1000)) +
                          " ms; showing it without them");
  else if (waited > 0)
    services.log->Info("Scene " + name + ": waited " +
                       std::to_string(static_cast<int>(waited * 1000)) + " ms for its pictures");
  waitingForArt.clear();
  return true;
}

bool Engine::Impl::SwitchScene(const std::string& name) {
  // Also when the load fails: the scene stays and must take input again.
  sceneChangeUnderWay = false;
  auto entry = std::find_if(options.build.begin(), options.build.end(),
                            [&](const BuildEntry& e) { return e.name == name; });
  if (entry == options.build.end()) {
    FailSceneLoad(name, "no scene of that name in the build");
    return false;
  }
  bool ok = false;
  std::string error;
  std::string text = ReadAsset(entry->file, &ok, &error);
  if (!ok) {
    FailSceneLoad(name, error);
    return false;
  }
  return LoadScene(name, text, entry->needs);
}

// The index is -1 for a name that is not in the build. There is one slot for the failure, so a
// later one replaces a failure not yet taken.
void Engine::Impl::FailSceneLoad(const std::string& name, const std::string& why) {
  auto entry = std::find_if(options.build.begin(), options.build.end(),
                            [&](const BuildEntry& e) { return e.name == name; });
  const int index =
      entry == options.build.end() ? -1 : static_cast<int>(entry - options.build.begin());
  const bool hadScene = !activeScene.empty();
  services.log->Error("Cannot load scene '" + name + "': " + why +
                      (hadScene ? "; staying in scene '" + activeScene + "'" : ""));
  sceneLoadFailure = SceneLoadFailure{name, index, hadScene};
}

bool Engine::LoadSceneFromText(const std::string& name, const std::string& json) {
  // Loads at once instead of at the end of a frame, and requires no particular component types.
  return impl_->LoadScene(name, json, {});
}

// The component types of `needs` that none of the objects under `roots` has.
std::vector<std::string> Engine::Impl::Missing(const std::vector<GameObject*>& roots,
                                               const std::vector<std::string>& needs) {
  std::vector<std::string> missing = needs;
  std::vector<const GameObject*> stack(roots.begin(), roots.end());
  while (!stack.empty() && !missing.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Matches by exact type name and stops early once nothing is missing.
    for (const auto& c : o->components()) std::erase(missing, c->type().name);
    stack.insert(stack.end(), o->children().begin(), o->children().end());
  }
  return missing;
}

bool Engine::Impl::LoadScene(const std::string& name, const std::string& json,
                             const std::vector<std::string>& needs) {
  sceneChangeUnderWay = false;
  // The new scene is built beside the current one, which ends only once the new one is sound.
  const std::vector<GameObject*> current = roots;
  std::string error;
  // Keeps OnActivated from creating components while the tree is built; they are created further
  // down, after the old scene is gone.
  building = true;
  std::optional<scene_loader::BuiltScene> built =
      scene_loader::BuildScene(self, json, name, &error);
  building = false;
  if (!built) {
    FailSceneLoad(name, error);
    return false;
  }
  // Objects kept across loads count towards `needs`, so a scene need not bring a component that a
  // persistent object already has.
  std::vector<GameObject*> available = built->roots;
  for (GameObject* o : current)
    if (o->persistent_) available.push_back(o);
  const std::vector<std::string> missing = Missing(available, needs);
  if (built->errors > 0 || !missing.empty()) {
    // The rejected objects are removed and the current scene is left as it was. Components that
    // were never created get no OnDestroy.
    for (GameObject* r : built->roots) DestroyNow(*r);
    RemoveDead();
    std::string why = built->errors > 0 ? std::to_string(built->errors) +
                                              (built->errors == 1 ? " error" : " errors") +
                                              " in its file (logged above)"
                                        : "";
    // With two file errors and no Camera the reason reads "2 errors in its file (logged above), no
    // Camera"; without errors it begins "it has no Camera".
    for (const std::string& type : missing) why += (why.empty() ? "it has no " : ", no ") + type;
    FailSceneLoad(name, why);
    return false;
  }
  // The old scene's OnDestroy calls all come before the first OnCreate of the new one.
  for (GameObject* o : current)
    if (!o->persistent_) DestroyNow(*o);
  RemoveDead();
  // Set before CreateAll, so OnCreate sees the new scene's name. The texts of all roots are
  // translated first as well, so no OnCreate meets an untranslated one.
  activeScene = name;
  for (GameObject* r : built->roots) TranslateTexts(*r);
  for (GameObject* r : built->roots) ObjectCopier::CreateAll(self, *r);
  // Placed now so the new scene's first drawn frame already shows its canvases in place.
  PlaceCanvases();
  RunLayouts();
  return true;
}

std::optional<SceneLoadFailure> Engine::TakeSceneLoadFailure() {
  // Taking the failure clears it, so each is reported once.
  return std::exchange(impl_->sceneLoadFailure, std::nullopt);
}

void Engine::SetMinimumLoadTime(const std::string& scene, float seconds) {
  impl_->minimumLoadTime[scene] = seconds;
}

const std::string& Engine::ActiveSceneName() const {
  return impl_->activeScene;
}
const std::vector<BuildEntry>& Engine::Build() const {
  return impl_->options.build;
}

// --- View, audio, services -------------------------------------------------------------------

Camera* Engine::MainCamera() const {
  // The first enabled camera on an active object, in order of registration; null when there is
  // none.
  for (auto& c : impl_->cameras)
    if (c && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

const ScreenInfo& Engine::screen() const {
  return impl_->screen;
}
void Engine::SetScreen(const ScreenInfo& screen) {
  impl_->screen = screen;
  // The new layout holds from now on, for input as for drawing.
  impl_->PlaceCanvases();
  impl_->RunLayouts();
}
BackStack& Engine::back() {
  return impl_->back;
}

BackStack::Outcome Engine::lastBackPress() const {
  return impl_->lastBackPress;
}

bool Engine::CanQuit() const {
  return impl_->options.canQuit;
}

void Engine::RequestQuit() {
  if (!impl_->options.canQuit) {
    impl_->services.log->Info("Quit asked for where the game cannot end itself; staying");
    return;
  }
  // Only raises a flag, which stays set; the frame under way runs to its end.
  impl_->quitRequested = true;
}

bool Engine::quitRequested() const {
  return impl_->quitRequested;
}

class Input& Engine::input() {
  return impl_->input;
}

float Engine::ListenerVolume() const {
  return impl_->listenerVolume;
}
void Engine::SetListenerVolume(float volume) {
  // Stored here too, so ListenerVolume gives the right answer without an audio service.
  impl_->listenerVolume = volume;
  audio().SetListenerVolume(volume);
}

namespace {
// Used when no audio service is given: Play returns -1 and nothing is ever playing, so callers
// need no null check.
class NullAudio : public IAudioBackend {
 public:
  int Play(const std::string&, bool, float, bool) override { return -1; }
  void Stop(int) override {}
  void SetMuted(int, bool) override {}
  bool IsPlaying(int) const override { return false; }
  void SetListenerVolume(float) override {}
};
}  // namespace

IAudioBackend& Engine::audio() {
  static NullAudio silent;
  return impl_->services.audio ? *impl_->services.audio : silent;
}

// Unlike audio, this service and those below have no silent substitute: they are dereferenced as
// they are and must be given to the constructor.
IStoredSettings& Engine::settings() {
  return *impl_->services.settings;
}
IFileSystem& Engine::files() {
  return *impl_->services.files;
}
IDevice& Engine::device() {
  return *impl_->services.device;
}
IRandom& Engine::random() {
  return *impl_->services.random;
}
ILog& Engine::log() {
  return *impl_->services.log;
}
const IConfig& Engine::config() const {
  return *impl_->services.config;
}
const std::string& Engine::assetsRoot() const {
  return impl_->options.assetsRoot;
}
bool Engine::strict() const {
  return impl_->options.strict;
}

// Logged before the throw, so the message is kept whoever catches it. Unless strict, this returns,
// and the caller must be able to go on.
void Engine::Fail(const std::string& message) {
  log().Error(message);
  if (impl_->options.strict) throw std::logic_error(message);
}
