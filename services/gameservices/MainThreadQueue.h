#pragma once
// Work that an SDK stand-in hands back to the game: run on the main thread, on the next frame,
// by a component kept across scene loads.

#include <deque>
#include <functional>
#include <memory>

#include "platform/Engine.h"

class MainThreadQueue : public Component {
 public:
  using Jobs = std::deque<std::function<void()>>;

  // Shared with the stand-in, so neither side dangles when the other goes first.
  std::shared_ptr<Jobs> jobs;

  // Runs the jobs queued before this frame; jobs they queue wait for the next frame.
  void OnUpdate() override;

  // The queue's object in `engine`, made (and kept across loads) on first use.
  static std::shared_ptr<Jobs> In(Engine& engine);
};
