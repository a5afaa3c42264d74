/*
 * Decides what a press of the back key does. The newest entry that is still shown and not yet used
 * takes it; failing that, the scene handler does, if its owner is alive. Entries vanish once their
 * object is hidden, but watches stay, and Refresh enters a watched object again when it is next
 * shown.
 */
#include "platform/BackStack.h"

#include <algorithm>

#include "platform/Log.h"

namespace {
bool Shown(const Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}
}  // namespace

void BackStack::Prune() {
  std::erase_if(entries_, [](const Entry& e) { return !Shown(e.shown); });
}

void BackStack::Refresh() {
  Prune();
  std::erase_if(watches_, [](const Watch& w) { return !w.shown; });
  for (const Watch& w : watches_)
    if (Shown(w.shown) && !IsOpen(*w.shown)) entries_.push_back({w.shown, w.onBack});
}

void BackStack::WhileShown(GameObject& shown, Action onBack) {
  watches_.push_back({Ref<GameObject>(&shown), std::move(onBack)});
  Refresh();
}

void BackStack::Open(GameObject& shown, Action onBack) {
  Prune();
  for (Entry& e : entries_)
    if (e.shown.get() == &shown) {
      // An object already open keeps its place in the order; it gets the new action and can take a
      // press again.
      e.onBack = std::move(onBack);
      e.used = false;
      return;
    }
  entries_.push_back({Ref<GameObject>(&shown), std::move(onBack)});
}

void BackStack::Hold(GameObject& shown) {
  Open(shown, nullptr);
}

bool BackStack::IsOpen(const GameObject& shown) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.shown.get() == &shown && Shown(e.shown); });
}

void BackStack::SetSceneHandler(const Component& owner, Action onBack) {
  // The owner's alive flag is kept so that Press can tell when the component is gone and leave its
  // handler uncalled.
  handlerOwner_ = owner.AliveFlag();
  sceneHandler_ = std::move(onBack);
}

BackStack::Outcome BackStack::Press(bool sceneChangeUnderWay, ILog& log) {
  if (sceneChangeUnderWay) {
    log.Info("Back key: ignored, a scene change is under way");
    return Outcome::Ignored;
  }
  Refresh();
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // A used entry may still be shown, for instance while it closes. A second press passes it by
    // and reaches the entry below.
    if (it->used) continue;
    const std::string path = it->shown->Path();
    // An entry without an action, as Hold makes, stops the press here, so nothing beneath it
    // closes.
    if (!it->onBack) {
      log.Info("Back key: ignored, " + path + " must be answered");
      return Outcome::Held;
    }
    it->used = true;
    log.Info("Back key: closes " + path);
    // The action may open or close things: it runs on a copy, after the entry is marked.
    Action action = it->onBack;
    action();
    return Outcome::Closed;
  }
  if (handlerOwner_ && *handlerOwner_ && sceneHandler_) {
    Action action = sceneHandler_;
    action();
    return Outcome::SceneHandler;
  }
  log.Info("Back key: nothing to go back to");
  return Outcome::Unhandled;
}
