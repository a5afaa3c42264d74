/*
 * Queues touch and mouse events as they arrive and turns them into one consistent input state per
 * frame. Apply first ages the fingers of the last frame, then replays the queue in order until an
 * event would hide a press or release made in the same frame, and finally hands touches, pointer
 * and wheel to Input. The event that has to wait stays at the front with all later ones behind it,
 * so order is kept across frames.
 */
#include "engine/sdl/PointerFeed.h"

#include <algorithm>
#include <set>

void PointerFeed::TouchDown(int64_t finger, Vector2 p) {
  pending_.push_back({Event::TouchDown, finger, p});
}
void PointerFeed::TouchMove(int64_t finger, Vector2 p) {
  pending_.push_back({Event::TouchMove, finger, p});
}
void PointerFeed::TouchUp(int64_t finger, Vector2 p) {
  pending_.push_back({Event::TouchUp, finger, p});
}
void PointerFeed::MouseMove(Vector2 p) {
  pending_.push_back({Event::MouseMove, 0, p});
}
void PointerFeed::MouseDown(Vector2 p) {
  pending_.push_back({Event::MouseDown, 0, p});
}
void PointerFeed::MouseUp(Vector2 p) {
  pending_.push_back({Event::MouseUp, 0, p});
}

void PointerFeed::Apply(Input& input) {
  input.BeginFrame();
  // A lifted finger is shown as Ended for one frame and dropped here, before the reset below could
  // turn it into a Stationary one.
  for (int64_t id : liftedLastFrame_) fingers_.erase(id);
  liftedLastFrame_.clear();
  for (auto& [id, f] : fingers_) {
    f.phase = TouchPhase::Stationary;
    f.delta = {};
  }

  std::set<int64_t> pressedNow;  // fingers that began in this frame
  bool mousePressedNow = false, mouseReleasedNow = false;
  while (!pending_.empty()) {
    const Event e = pending_.front();
    bool isRelease = e.kind == Event::TouchUp || e.kind == Event::MouseUp;
    // A tap whose down and up arrive together thus takes two frames: Began in the first, Ended in
    // the second, and gone in the third. A new press of a finger just lifted waits as well, or it
    // would overwrite Ended and be erased by the next Apply.
    bool sameFrame = e.kind == Event::MouseUp ? mousePressedNow : pressedNow.count(e.finger) > 0;
    // A release after a press of this frame, or a press after a release of it, waits.
    if ((isRelease && sameFrame) || (e.kind == Event::MouseDown && mouseReleasedNow) ||
        (e.kind == Event::TouchDown &&
         std::count(liftedLastFrame_.begin(), liftedLastFrame_.end(), e.finger)))
      break;
    pending_.pop_front();
    switch (e.kind) {
      case Event::TouchDown: {
        // Phones number touches with the smallest id not in use.
        int id = 0;
        // With ids 0 and 1 in use, a new finger gets 2; once 0 has been erased, the next gets 0. A
        // finger lifted in this frame still occupies its id.
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](auto& kv) { return kv.first != e.finger && kv.second.id == id; }))
          ++id;
        fingers_[e.finger] = {id, e.position, {}, TouchPhase::Began};
        pressedNow.insert(e.finger);
        break;
      }
      case Event::TouchMove: {
        auto it = fingers_.find(e.finger);
        if (it == fingers_.end()) break;
        Finger& f = it->second;
        // Several moves in a frame add up: 10 to 12 to 15 gives a delta of 5. Began and Ended are
        // not replaced by Moved, so a press that slides at once is still seen as a press.
        f.delta = f.delta + (e.position - f.position);
        f.position = e.position;
        if (f.phase == TouchPhase::Stationary) f.phase = TouchPhase::Moved;
        break;
      }
      case Event::TouchUp: {
        auto it = fingers_.find(e.finger);
        // A release without a known press is ignored, as is a move.
        if (it == fingers_.end()) break;
        it->second.delta = it->second.delta + (e.position - it->second.position);
        it->second.position = e.position;
        it->second.phase = TouchPhase::Ended;
        // From here until the next Apply the list holds this frame's releases, which the waiting
        // test above also reads.
        liftedLastFrame_.push_back(e.finger);
        break;
      }
      case Event::MouseMove:
        mousePosition_ = e.position;
        break;
      case Event::MouseDown:
        mousePosition_ = e.position;
        // A second press while the button is held only moves the pointer. The position is sent
        // before the button so that the press lands where it happened, not where the pointer was
        // earlier.
        if (!mouseHeld_) {
          mouseHeld_ = true;
          mousePressedNow = true;
          input.MouseMove(mousePosition_);
          input.MouseButton(true);
        }
        break;
      case Event::MouseUp:
        mousePosition_ = e.position;
        if (mouseHeld_) {
          mouseHeld_ = false;
          mouseReleasedNow = true;
          input.MouseMove(mousePosition_);
          input.MouseButton(false);
        }
        break;
    }
  }

  std::vector<Touch> touches;
  std::vector<const Finger*> ordered;
  for (auto& [id, f] : fingers_) ordered.push_back(&f);
  // Touches go out by their small id, whatever the platform's finger numbers are.
  std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (const Finger* f : ordered) touches.push_back({f->id, f->position, f->delta, f->phase});
  input.SetTouches(std::move(touches));
  // Plain moves only update mousePosition_, so Input gets the last position reached, even after a
  // press or release elsewhere in the frame.
  input.MouseMove(mousePosition_);
  if (wheel_ != 0) input.Wheel(wheel_);
  wheel_ = 0;
}
