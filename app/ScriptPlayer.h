#pragma once
// Plays a script against the running game: pointer commands go to the pointer feed before the
// frame that reaches their time; screenshots and quitting happen after the frame that reaches
// theirs is drawn.

#include <functional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/sdl/PointerFeed.h"
#include "platform/Engine.h"

class ScriptPlayer {
 public:
  ScriptPlayer(Script script, ILog& log);
  // Feeds what is due by `frameEnd`, the game time the coming frame reaches. Key presses go to
  // `onKey` (SDL key names), window sizes to `onResize`.
  void FeedInput(double frameEnd, Engine& engine, PointerFeed& feed,
                 const std::function<void(const std::string&)>& onKey,
                 const std::function<void(int, int)>& onResize = {});
  // After the frame drawn at `now`: the screenshots due, and whether the script asks to quit.
  std::vector<std::string> DueScreenshots(double now);
  bool QuitDue(double now);
  // Whether the script asks for the process to be killed, as a phone's system ends a game in
  // the background without warning.
  bool KillDue(double now);

 private:
  struct Drag {
    ScriptCommand command;
    Vector2 from, to;
    bool pressed = false;
  };
  bool EndDue(double now, ScriptCommand::Kind kind) const;
  void CheckText(const ScriptCommand& c, Engine& engine);
  void Reveal(const ScriptCommand& c, Vector2 at, Engine& engine);
  bool PointOf(const ScriptCommand& c, Engine& engine, Vector2& point);
  bool ObjectPoint(const ScriptCommand& c, const std::string& path, Vector2 offset, Engine& engine,
                   Vector2& point);
  Vector2 FromScript(Vector2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }

  std::vector<ScriptCommand> commands_;
  ILog& log_;
  int height_ = 1920;  // the logical screen's, as of the frame being fed
  size_t nextInput_ = 0, nextOutput_ = 0;
  std::vector<Drag> drags_;
};
