#pragma once
// Collects pointer events between frames (from SDL or from a script) and hands them to the
// engine's Input before each frame: touches with their phases and the mouse as one pointer.
// Positions are logical screen pixels with the engine's lower-left origin.
//
// A press and its release arriving before the same frame would be invisible to the game (it
// sees only the state of a frame), so a release waits for the frame after its press; the
// same holds for touches that begin and end between two frames.

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "platform/Input.h"

class PointerFeed {
 public:
  void TouchDown(int64_t finger, Vector2 position);
  void TouchMove(int64_t finger, Vector2 position);
  void TouchUp(int64_t finger, Vector2 position);
  void MouseMove(Vector2 position);
  void MouseDown(Vector2 position);
  void MouseUp(Vector2 position);
  void Wheel(float delta) { wheel_ += delta; }

  // Feeds the pending events to `input` (BeginFrame first); call once before each frame.
  void Apply(Input& input);
  bool HasPending() const { return !pending_.empty(); }

 private:
  struct Event {
    enum Kind { TouchDown, TouchMove, TouchUp, MouseMove, MouseDown, MouseUp } kind;
    int64_t finger = 0;
    Vector2 position;
  };
  struct Finger {
    int id = 0;
    Vector2 position;
    Vector2 delta;
    TouchPhase phase = TouchPhase::Began;
  };
  std::deque<Event> pending_;
  std::map<int64_t, Finger> fingers_;
  std::vector<int64_t> liftedLastFrame_;
  bool mouseHeld_ = false;
  Vector2 mousePosition_;
  float wheel_ = 0;
};
