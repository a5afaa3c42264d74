#pragma once
// Timed input scripts: one command per line, at a time in seconds of game time.
//
//   # comment
//   0.5   tap 540 960            a touch pressed and released (next frame) at a point
//   +1    tap @Canvas/Play       ... at the centre of a loaded object (path from a root)
//   +1    tap @Canvas/Tabs:-400,0  ... that many pixels right and down from the centre
//   2     click 540 960          the same with the mouse
//   2     press 100 200 [FINGER] / move X Y [FINGER] / release X Y [FINGER]
//   3     drag 900 1500 200 1500 0.4 [FINGER]   press, move over 0.4 s, release
//   3     drag @Canvas/Tabs:300,0 @Canvas/Tabs:-300,0 0.4   the same between object points
//   3     reveal @Canvas/Tabs/Content/Tab_shoes [0.5]   drags the list that holds the object
//                                   until it stands in the middle of the list (as far as it goes)
//   3     wheel -1 [X Y]         mouse wheel (positive: away from the player)
//   4     key Escape             a key press (SDL key names)
//   5     screenshot menu        writes menu.png to the screenshot folder
//   6     resize 1080 2340       the window (or offscreen surface) takes this size
//   7     expect-text @Canvas/Title Гардероб Лиоры   logs whether the object's text is this one
//   9     quit
//   9     kill                   the process is killed at once (SIGKILL): nothing is saved
//
// Times are absolute, or relative to the previous line with a leading '+'. Points are logical
// screen pixels with the origin at the top-left corner, as in screenshots.

#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

struct ScriptCommand {
  enum class Kind {
    Tap,
    Click,
    Press,
    Move,
    Release,
    Drag,
    Reveal,
    Wheel,
    Key,
    Screenshot,
    Resize,
    ExpectText,
    Quit,
    Kill
  };
  Kind kind = Kind::Tap;
  double time = 0;
  int line = 0;
  Vector2 point;         // top-left origin
  std::string object;    // tap/click at an object instead of `point`
  Vector2 offset;        // from the object's centre, right and down
  Vector2 to;            // drag end, or the new window size
  std::string toObject;  // drag end at an object instead of `to`
  Vector2 toOffset;
  double duration = 0;  // drag, reveal
  int finger = 0;
  float amount = 0;  // wheel
  bool hasPoint = false;
  std::string text;  // key name, screenshot name, expected text
};

struct Script {
  std::vector<ScriptCommand> commands;  // in order of time (stable for equal times)
};

// Parses script text; on the first bad line returns nothing with "line N: why" in `error`.
std::optional<Script> ParseScript(const std::string& text, std::string& error);
// Screenshot names are plain file names: letters, digits, '-', '_' and '.', not starting with '.'.
bool IsPlainName(const std::string& name);
