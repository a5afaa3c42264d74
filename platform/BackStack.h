#pragma once
// The back key (Escape on a keyboard, the Android back key): one stack of what is open.
//
// Whatever opens over the game (a panel, a pop-up, an ad, the leaderboard) says what back does
// while it stays shown; a press runs the action of the topmost one and nothing else. Under them
// lies the active scene's own handler (Back in a dress-up scene, the menu's "press again").
// During a scene change a press is ignored. With nothing open and no handler of the scene's own
// (the splash), a press asks the game to end.
//
// The engine hands each frame's press to the stack right after the pointer (see Engine.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

class ILog;

class BackStack {
 public:
  using Action = std::function<void()>;

  // `shown` is open from now until it is hidden or destroyed, on top of what was open before:
  // the next press runs `onBack`. It runs once per opening: while the object stays shown after
  // it (a pop-up fading out), later presses go to what lies under it. Opening an object that
  // is open keeps its place and takes the new action.
  void Open(GameObject& shown, Action onBack);
  // While `shown` is shown and nothing opened later is, presses do nothing (a question that must
  // be answered).
  void Hold(GameObject& shown);
  // For as long as `shown` exists, each time it shows it is opened as by Open: pop-ups of the
  // scene data, shown and hidden by many controls, say once what back does to them.
  void WhileShown(GameObject& shown, Action onBack);
  // Whether `shown` was opened and is still shown.
  bool IsOpen(const GameObject& shown) const;
  // The active scene's own handler, under everything open; it ends with `owner`. A later call
  // replaces it.
  void SetSceneHandler(const Component& owner, Action onBack);

  // What a press did.
  enum class Outcome { Ignored, Held, Closed, SceneHandler, Unhandled };
  // Run by the engine for a press of the frame.
  Outcome Press(bool sceneChangeUnderWay, ILog& log);
  // Forgets what is no longer shown and opens what has shown since (at the end of every frame,
  // and before a press).
  void Refresh();

 private:
  struct Entry {
    Ref<GameObject> shown;
    Action onBack;  // empty: held
    bool used = false;
  };
  void Prune();
  std::vector<Entry> entries_;  // bottom first
  struct Watch {
    Ref<GameObject> shown;
    Action onBack;
  };
  std::vector<Watch> watches_;
  std::shared_ptr<bool> handlerOwner_;
  Action sceneHandler_;
};
