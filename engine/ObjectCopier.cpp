/*
 * Copies a subtree in two passes. CopyTree first clones objects and components and records each
 * original with its copy in map_; Copy then rewrites the clones' references through that map.
 * CreateAll is a separate step for the caller, to be run once the references are in place.
 */
#include "engine/ObjectCopier.h"

#include "engine/EngineImpl.h"
#include "platform/Reflection.h"

GameObject* ObjectCopier::Copy(const GameObject& original) {
  GameObject* root = CopyTree(original, nullptr);
  auto map = [this](EngineObject* o) { return Map(o); };
  // This has to wait for the whole tree, because a component may refer to an object that is copied
  // after it.
  for (Component* c : copies_) {
    for (const FieldInfo& f : c->type().fields) {
      if (!f.IsReference()) continue;
      // The targets are read before the field is cleared, which would lose them, and assigned
      // again in the same order.
      std::vector<EngineObject*> targets = f.targets(*c);
      f.clear(*c);
      for (EngineObject* t : targets) f.assign(*c, Map(t));
    }
    c->RemapReferences(map);
  }
  return root;
}

GameObject* ObjectCopier::CopyTree(const GameObject& original, GameObject* parent) {
  GameObject* copy = engine_.CreateObject(original.name(), parent);
  copy->activeSelf_ = original.activeSelf_;
  copy->localPosition_ = original.localPosition_;
  copy->localScale_ = original.localScale_;
  copy->localRotation_ = original.localRotation_;
  copy->size_ = original.size_;
  copy->alpha_ = original.alpha_;
  map_[&original] = copy;
  // Components that are dead or whose type has no clone function are left out. A reference to one
  // of them stays on the original, since Map finds no entry for it.
  for (auto& c : original.components_) {
    if (!c->IsAlive() || !c->type_->clone) continue;
    auto clone = c->type_->clone(*c);
    clone->type_ = c->type_;
    Component* added = copy->Attach(std::move(clone));
    map_[c.get()] = added;
    copies_.push_back(added);
  }
  for (GameObject* child : original.children_)
    if (child->IsAlive()) CopyTree(*child, copy);
  bool parentActive = parent ? parent->activeInHierarchy_ : true;
  copy->activeInHierarchy_ = parentActive && copy->activeSelf_;
  return copy;
}

EngineObject* ObjectCopier::Map(EngineObject* original) const {
  if (!original) return nullptr;
  auto it = map_.find(original);
  return it == map_.end() ? original : it->second;
}

void ObjectCopier::CreateAll(Engine& engine, GameObject& root) {
  auto& impl = engine.impl();
  for (auto& c : root.components_) impl.Create(*c);
  // Iterates over a copy of the child list, so an OnCreate that adds or removes children of this
  // object does not disturb the loop.
  std::vector<GameObject*> children = root.children_;
  for (GameObject* child : children)
    if (child->IsAlive()) CreateAll(engine, *child);
}
