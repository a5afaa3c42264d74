#pragma once
// The object model: a scene is a tree of GameObjects, each with a transform and components.
//
// Objects and components are owned by the engine. Components hold references to other objects
// as Ref<T>, which reads as empty once its target is destroyed, so a stale reference never
// dangles.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Timing.h"

class Engine;
class Component;
class GameObject;
struct TypeInfo;

// Base of everything a Ref can point to. The alive flag is shared with every Ref to the object.
class EngineObject {
 public:
  EngineObject() = default;
  // A copy is a new object: it gets its own alive flag.
  EngineObject(const EngineObject&) : alive_(std::make_shared<bool>(true)) {}
  EngineObject& operator=(const EngineObject&) { return *this; }
  virtual ~EngineObject() { *alive_ = false; }

  bool IsAlive() const { return *alive_; }
  const std::shared_ptr<bool>& AliveFlag() const { return alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), alive_(target ? target->AliveFlag() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // True when the reference was set and its target has been destroyed since.
  bool IsStale() const { return ptr_ && !get(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

class GameObject final : public EngineObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Active state. activeInHierarchy is false when this object or any parent is inactive.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Transform, relative to the parent (or the world for a root object).
  Vector3 localPosition() const { return localPosition_; }
  Vector3 localScale() const { return localScale_; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  void SetLocalRotation(Quaternion r) { localRotation_ = r; }
  // Opacity of the object and everything under it (multiplied down the tree when drawn).
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  float worldAlpha() const;
  // Size of the object's rectangle in its own local units (UI elements, hit areas). The
  // rectangle is centred on the object's position.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; }

  Vector3 position() const;  // world position
  void SetPosition(Vector3 world);
  Quaternion rotation() const;  // world rotation
  void SetRotation(Quaternion world);
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 forward() const { return rotation().Rotate({0, 0, 1}); }
  // Turns the object so its forward axis (+z) points at `target`.
  void LookAt(Vector3 target, Vector3 up = {0, 1, 0});

  GameObject* parent() const { return parent_; }
  // With worldPositionStays the object keeps its world position, rotation and scale.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* Child(int index) const;
  int SiblingIndex() const;
  // Moves the object to position `index` among its parent's children (clamped).
  void SetSiblingIndex(int index);
  // A direct child by name, or null.
  GameObject* FindChild(std::string_view name) const;
  // A descendant by slash-separated path of names, e.g. "Doll/Hair", or null.
  GameObject* Find(std::string_view path) const;
  // Path from the root, e.g. "Canvas/Doll/Hair".
  std::string Path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* AddComponent();
  // Adds a component of a registered type by its name; null for an unknown name.
  Component* AddComponent(std::string_view typeName);
  Component* AddComponent(const TypeInfo& type);

  bool persistent() const;  // kept across scene loads (itself or its root)

 private:
  friend class Engine;
  friend class ObjectCopier;
  Component* Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);

  Engine* engine_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool pendingDestroy_ = false;
  bool isTemplate_ = false;
  float alpha_ = 1;
  Vector3 localPosition_;
  Vector3 localScale_{1, 1, 1};
  Quaternion localRotation_;
  Vector2 size_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Base of all components. Lifecycle, in order: OnCreate (when the component is made, or when its
// object first becomes active), OnStart (the first frame on which it is active), OnUpdate (every
// frame while active and enabled), OnDestroy (when it or its object is destroyed).
class Component : public EngineObject {
 public:
  Component() = default;
  Component(const Component&);  // copies configuration; the copy belongs to no object yet
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Engine& engine() const { return gameObject_->engine(); }
  const TypeInfo& type() const { return *type_; }
  bool enabled = true;
  bool isActiveAndEnabled() const { return enabled && gameObject_->activeInHierarchy(); }

  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnDestroy() {}
  // A press on a collider of this component's object.
  virtual void OnTap() {}
  // Copies remap reference fields of the reflection table; a component that keeps other
  // references (outside its table) remaps them here. `map` returns the copy of an original
  // inside the copied subtree, or the original itself.
  virtual void RemapReferences(const std::function<EngineObject*(EngineObject*)>& map) {
    (void)map;
  }

  // Runs this component's operation `method` (by its registered name) after `seconds` of game
  // time. An unknown name is an error at the call.
  void CallLater(std::string_view method, float seconds);
  // Starts a step-wise routine owned by this component; its first step runs at once.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class Engine;
  friend class ObjectCopier;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool created_ = false;
  bool started_ = false;
};

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

const TypeInfo& TypeInfoOf(const std::type_info& type);  // Reflection.h registers types

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(TypeInfoOf(typeid(T))));
}
