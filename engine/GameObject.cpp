/*
 * Keeps the tree of game objects and the components each one owns. Position, rotation and scale
 * are stored relative to the parent, and world values are worked out by walking up the tree on
 * each call. Active state is cached instead, so a change of parent or of the object's own flag has
 * to be pushed down through RefreshActiveInHierarchy. Components are handed to the engine in
 * Attach, and their delayed calls and routines run through its scheduler.
 */
#include <algorithm>

#include "engine/EngineImpl.h"
#include "platform/Reflection.h"

namespace {
// Used to undo a scale: an axis scaled to 0 gives 0 here, not an infinity that would spread
// through the coordinates.
float SafeInverse(float v) {
  return v == 0 ? 0 : 1 / v;
}
}  // namespace

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
  MarkDead();
  // Cleared in the body, so components are destroyed while the object's other members still exist.
  components_.clear();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to ask and counts as under an active one, unless it is a template: those
  // stay inactive whatever their own flag says.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : !isTemplate_;
  RefreshActiveInHierarchy(parentActive);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool was = activeInHierarchy_;
  activeInHierarchy_ = parentActive && activeSelf_;
  // Children come first, so OnActivated reaches the deepest objects before their parents. It is
  // called only on the step from inactive to active.
  for (auto* child : children_) child->RefreshActiveInHierarchy(activeInHierarchy_);
  if (activeInHierarchy_ && !was && !pendingDestroy_) engine_->impl().OnActivated(*this);
}

float GameObject::worldAlpha() const {
  float a = alpha_;
  for (const GameObject* p = parent_; p; p = p->parent_) a *= p->alpha_;
  return a;
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
  // Scale, then rotation, then offset; InverseTransformPoint undoes them in the opposite order,
  // starting from the outermost parent.
  Vector3 p = localPosition_ + localRotation_.Rotate(Vector3::Scale(localScale_, local));
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 v = localRotation_.Inverse().Rotate(p - localPosition_);
  return {v.x * SafeInverse(localScale_.x), v.y * SafeInverse(localScale_.y),
          v.z * SafeInverse(localScale_.z)};
}

Vector3 GameObject::position() const {
  // The object's own rotation and scale do not move its origin, so only the parents' transforms
  // apply.
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion GameObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::SetRotation(Quaternion world) {
  localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vector3 GameObject::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void GameObject::LookAt(Vector3 target, Vector3 up) {
  Vector3 dir = target - position();
  // A target at the object's own position gives no direction, and the rotation stays as it is.
  if (dir.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(dir, up));
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // The world pose has to be read before the links change, since it is computed through the old
  // parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  auto& impl = engine_->impl();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    std::erase(impl.roots, this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    isTemplate_ = parent_->isTemplate_;
  } else if (!isTemplate_) {
    // A template without a parent is kept out of the roots.
    impl.roots.push_back(this);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
    // With world scale 2 under a parent of scale 4, the local scale becomes 0.5.
    localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                   worldScale.z * SafeInverse(ps.z)};
  }
  // Comes last, so OnActivated finds the object with its new parent and final pose.
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : !isTemplate_);
}

GameObject* GameObject::Child(int index) const {
  return index >= 0 && index < ChildCount() ? children_[index] : nullptr;
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // The object is already out of the list, so the index counts among the others. Moving A in A, B,
  // C to index 5 clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name && c->IsAlive()) return c;
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  // Each turn takes one name off the path: "a/b" looks for child a, then for b inside it. An empty
  // path returns the object itself, and a missing step ends the search with null.
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  // The result starts with the root's own name, while Find expects a path that starts below the
  // object it is called on.
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool GameObject::persistent() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  // The root decides for its whole tree; the flag of an object with a parent is not looked at.
  return o->persistent_;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  return type ? AddComponent(*type) : nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  // Set before Attach, so the type is known when the engine registers the component.
  c->type_ = &type;
  return Attach(std::move(c));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  auto& impl = engine_->impl();
  impl.Register(*c);
  // While impl.building is set, the component is only registered here and Create is not called.
  if (!impl.building) impl.Create(*c);
  return c;
}

// Of the component's own members only enabled is copied; the others start at their defaults.
Component::Component(const Component& other) : EngineObject(other), enabled(other.enabled) {}

Component::~Component() = default;

void Component::CallLater(std::string_view method, float seconds) {
  engine().impl().scheduler.CallLater(*this, method, seconds);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  return engine().impl().scheduler.Start(*this, h);
}

void Component::StopAllRoutines() {
  engine().impl().scheduler.StopRoutines(*this);
}

const TypeInfo& TypeInfoOf(const std::type_info& type) {
  const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(type));
  // The result is a reference and cannot be null, so an unregistered type throws, unlike the
  // lookup by name in AddComponent.
  if (!info) throw std::logic_error(std::string("Component type not registered: ") + type.name());
  return *info;
}
