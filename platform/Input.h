#pragma once
// Input: touches, the mouse, taps on colliders and a physics raycast against colliders.
// Positions are screen pixels of the logical screen, lower-left origin.

#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// The pointer state of the current frame.
class Input {
 public:
  int touchCount() const { return swallowed_ ? 0 : static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(index); }
  Vector2 mousePosition() const { return mousePosition_; }
  bool GetMouseButtonDown(int button) const { return !swallowed_ && button == 0 && mouseDown_; }
  bool GetMouseButton(int button) const { return !swallowed_ && button == 0 && mouseHeld_; }
  bool GetMouseButtonUp(int button) const { return !swallowed_ && button == 0 && mouseUp_; }
  float mouseWheel() const { return swallowed_ ? 0 : wheel_; }
  // The device's back key (Escape on a keyboard) went down in this frame. The engine hands it
  // to the back stack (Engine::back()).
  bool GetBackKeyDown() const { return backDown_; }

  // Fed by the backend (or a test) before each frame; see Engine::Input().
  void BeginFrame();
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void MouseMove(Vector2 position) { mousePosition_ = position; }
  void MouseButton(bool down);
  void Wheel(float delta) { wheel_ += delta; }
  void PressBackKey() { backDown_ = true; }
  // Hides the pointer from components for the rest of this frame (the UI or a modal overlay
  // took it).
  void Swallow() { swallowed_ = true; }
  // The pointer, held, counts as pressed in this frame where it is now (a press on a control
  // that slid off it, handed to the scene).
  void PressAgain();

 private:
  std::vector<Touch> touches_;
  Vector2 mousePosition_;
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  float wheel_ = 0;
  bool swallowed_ = false;
  bool backDown_ = false;
};

// A box in the object's local space that receives taps and raycasts.
class BoxCollider : public Component {
 public:
  Vector3 center;
  Vector3 size{1, 1, 0.01f};
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vector3 point;
  float distance = 0;
};
