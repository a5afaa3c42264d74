#pragma once
// Copies an object's subtree with all components, remapping every reference into the subtree
// to the copy; references outside the subtree stay as they are.

#include <unordered_map>

#include "platform/Engine.h"

class ObjectCopier {
 public:
  explicit ObjectCopier(Engine& engine) : engine_(engine) {}
  // The copy has no parent yet; its components are not created (see CreateAll).
  GameObject* Copy(const GameObject& original);
  // OnCreate for every component of the subtree, parents first, as a scene load does.
  static void CreateAll(Engine& engine, GameObject& root);

 private:
  GameObject* CopyTree(const GameObject& original, GameObject* parent);
  EngineObject* Map(EngineObject* original) const;
  Engine& engine_;
  std::unordered_map<const EngineObject*, EngineObject*> map_;
  std::vector<Component*> copies_;
};
