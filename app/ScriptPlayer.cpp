/*
 * Walks one time-ordered command list with two cursors: nextInput_ for what is fed before a frame,
 * nextOutput_ for what is due after it is drawn. FeedInput turns points and object paths into
 * screen positions with y growing upward, passes them to the pointer feed, and queues drags in
 * drags_, which it advances over later calls. DueScreenshots moves the output cursor on, while
 * QuitDue and KillDue just look at the command it stands on. So DueScreenshots has to run first
 * after a frame: until it has passed the earlier commands, a due quit or kill goes unseen.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

namespace {
// Seconds of tolerance for rounding in the game time: a frame that ends at 0.9999999 still reaches
// a command at 1.
constexpr double kEpsilon = 1e-6;
constexpr float kRevealSlop = 40;  // screen pixels: beyond a press's drag threshold
// Commands that FeedInput steps over because the output cursor handles them.
bool IsOutput(ScriptCommand::Kind k) {
  return k == ScriptCommand::Kind::Screenshot || k == ScriptCommand::Kind::Quit ||
         k == ScriptCommand::Kind::Kill;
}
}  // namespace

ScriptPlayer::ScriptPlayer(Script script, ILog& log)
    : commands_(std::move(script.commands)), log_(log) {}

bool ScriptPlayer::PointOf(const ScriptCommand& c, Engine& engine, Vector2& point) {
  if (c.object.empty()) {
    // Scripts measure y from the top, the feed from the bottom: on a screen 1920 high, "tap 100
    // 200" lands at (100, 1720).
    point = FromScript(c.point);
    return true;
  }
  return ObjectPoint(c, c.object, c.offset, engine, point);
}

bool ScriptPlayer::ObjectPoint(const ScriptCommand& c, const std::string& path, Vector2 offset,
                               Engine& engine, Vector2& point) {
  GameObject* object = engine.Find(path);
  Camera* camera = engine.MainCamera();
  // An object that is missing or inactive costs a warning and this one command; the script goes
  // on.
  if (!object || !object->activeInHierarchy() || !camera) {
    log_.Warning("Script line " + std::to_string(c.line) + ": no active object " + path);
    return false;
  }
  Vector3 s = camera->WorldToScreenPoint(object->position());
  // The offset counts downward in the script, so it is subtracted from the upward y.
  point = {s.x + offset.x, s.y - offset.y};
  return true;
}

void ScriptPlayer::CheckText(const ScriptCommand& c, Engine& engine) {
  const std::string where = "Script line " + std::to_string(c.line) + ": ";
  // The object need not be active here, unlike for pointer commands, and an offset given in the
  // script is not used.
  const GameObject* object = engine.Find(c.object);
  const Text* text = object ? object->GetComponent<Text>() : nullptr;
  // The texts themselves stay out of the log, which stays in English.
  if (!text)
    log_.Warning(where + "no text on " + c.object);
  else if (text->text != c.text)
    log_.Warning(where + c.object + " shows another text than expected");
  else
    log_.Info(where + c.object + " shows the expected text");
}

// A player's drag on the list that holds the object at `at`, from the list's middle by as far
// as the object stands from it, so that it ends in view whatever the screen's shape.
void ScriptPlayer::Reveal(const ScriptCommand& c, Vector2 at, Engine& engine) {
  const GameObject* object = engine.Find(c.object);
  // The search for a list starts at the parent, so for an object that is itself a list the one
  // around it is meant.
  const GameObject* parent = object ? object->parent() : nullptr;
  const ScrollList* list = parent ? parent->GetComponentInParent<ScrollList>() : nullptr;
  if (!list) {
    log_.Warning("Script line " + std::to_string(c.line) + ": " + c.object + " is in no list");
    return;
  }
  // The camera is not null here: FeedInput calls Reveal after PointOf has found both the object
  // and the camera.
  const Vector3 middle = engine.MainCamera()->WorldToScreenPoint(list->gameObject().position());
  const Vector2 from{middle.x, middle.y};
  Vector2 to = from;
  // Moves along the list's own axis alone. With the middle at x 540 and the object at 840, the
  // drag runs from 540 to 240 and pulls the content 300 pixels left.
  if (list->horizontal)
    to.x -= at.x - from.x;
  else
    to.y -= at.y - from.y;
  // Already in the middle: a drag that short would be a tap.
  if (std::abs(to.x - from.x) + std::abs(to.y - from.y) < kRevealSlop) return;
  drags_.push_back({c, from, to});
}

void ScriptPlayer::FeedInput(double frameEnd, Engine& engine, PointerFeed& feed,
                             const std::function<void(const std::string&)>& onKey,
                             const std::function<void(int, int)>& onResize) {
  using Kind = ScriptCommand::Kind;
  // FromScript flips y with this height, so it is read anew before any point is converted.
  height_ = engine.screen().height;
  for (; nextInput_ < commands_.size() && commands_[nextInput_].time <= frameEnd + kEpsilon;
       ++nextInput_) {
    const ScriptCommand& c = commands_[nextInput_];
    if (IsOutput(c.kind)) continue;
    if (c.kind == Kind::ExpectText) {
      CheckText(c, engine);
      continue;
    }
    Vector2 p;
    // A wheel command without a position has nothing to resolve and must still get through, hence
    // the test for a point or an object.
    if (c.kind != Kind::Key && c.kind != Kind::Resize && (c.hasPoint || !c.object.empty()) &&
        !PointOf(c, engine, p))
      continue;
    switch (c.kind) {
      case Kind::Tap:
        feed.TouchDown(c.finger, p);
        feed.TouchUp(c.finger, p);
        break;
      case Kind::Click:
        feed.MouseMove(p);
        feed.MouseDown(p);
        feed.MouseUp(p);
        break;
      case Kind::Press:
        feed.TouchDown(c.finger, p);
        break;
      case Kind::Move:
        feed.TouchMove(c.finger, p);
        break;
      case Kind::Release:
        feed.TouchUp(c.finger, p);
        break;
      case Kind::Drag: {
        Vector2 to = FromScript(c.to);
        if (!c.toObject.empty() && !ObjectPoint(c, c.toObject, c.toOffset, engine, to)) break;
        // Both ends are fixed now, as screen points; the drag does not follow an object that moves
        // later. The command is copied for its time, duration and finger.
        drags_.push_back({c, p, to});
        break;
      }
      case Kind::Reveal:
        Reveal(c, p, engine);
        break;
      case Kind::Resize:
        if (onResize) onResize(static_cast<int>(c.to.x), static_cast<int>(c.to.y));
        // Later commands due in this same call must flip y with the height after the resize.
        height_ = engine.screen().height;
        break;
      case Kind::Wheel:
        // A position given with the wheel is applied first, so that the mouse is there when the
        // wheel turns.
        if (c.hasPoint || !c.object.empty()) feed.MouseMove(p);
        feed.Wheel(c.amount);
        break;
      case Kind::Key:
        onKey(c.text);
        break;
      case Kind::Screenshot:
      case Kind::ExpectText:
      case Kind::Quit:
      case Kind::Kill:
        break;
    }
  }
  // Drags move a step every frame until they end.
  for (auto it = drags_.begin(); it != drags_.end();) {
    const ScriptCommand& c = it->command;
    if (!it->pressed) {
      feed.TouchDown(c.finger, it->from);
      it->pressed = true;
    }
    // Progress follows game time, not the number of frames. A drag at 3 lasting 0.4 has t = 0.25
    // in a frame ending at 3.1, so from x 900 to 200 it stands at 725. With duration 0 it is
    // pressed, moved and released in one call.
    double t = c.duration > 0 ? std::clamp((frameEnd - c.time) / c.duration, 0.0, 1.0) : 1.0;
    Vector2 at = it->from + (it->to - it->from) * static_cast<float>(t);
    feed.TouchMove(c.finger, at);
    if (t >= 1.0 - kEpsilon) {
      // Released at the exact end point; erase then gives the next drag, and `c` must not be used
      // after it.
      feed.TouchUp(c.finger, it->to);
      it = drags_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::string> ScriptPlayer::DueScreenshots(double now) {
  std::vector<std::string> names;
  while (nextOutput_ < commands_.size() && commands_[nextOutput_].time <= now + kEpsilon) {
    const ScriptCommand& c = commands_[nextOutput_];
    // The cursor stays on a quit or kill even before the caller asks about it, so screenshots
    // behind it are not returned.
    if (c.kind == ScriptCommand::Kind::Quit || c.kind == ScriptCommand::Kind::Kill)
      break;  // QuitDue and KillDue consume them
    if (c.kind == ScriptCommand::Kind::Screenshot) names.push_back(c.text);
    ++nextOutput_;
  }
  return names;
}

// Holds just when the cursor already stands on a command of this kind. With a screenshot at 5 and
// a quit at 9, the quit is found once DueScreenshots has passed the screenshot.
bool ScriptPlayer::EndDue(double now, ScriptCommand::Kind kind) const {
  return nextOutput_ < commands_.size() && commands_[nextOutput_].kind == kind &&
         commands_[nextOutput_].time <= now + kEpsilon;
}

bool ScriptPlayer::QuitDue(double now) {
  return EndDue(now, ScriptCommand::Kind::Quit);
}

bool ScriptPlayer::KillDue(double now) {
  return EndDue(now, ScriptCommand::Kind::Kill);
}
