#pragma once
// The stand-in networks never call back inside the call that asked: every callback and event is
// queued here with a delay of game time and run on the main thread by AdEventPump.

#include <functional>
#include <vector>

class Engine;

class AdEventQueue {
 public:
  explicit AdEventQueue(Engine& engine) : engine_(engine) {}

  void Post(float delaySeconds, std::function<void()> event);
  // Runs the events due by now, in order of due time and then of posting. Events posted while
  // draining wait for the next drain, so a chain of callbacks advances one frame per link.
  void Drain();
  size_t pending() const { return entries_.size(); }

 private:
  struct Entry {
    double due;
    long order;
    std::function<void()> run;
  };
  Engine& engine_;
  std::vector<Entry> entries_;
  long nextOrder_ = 0;
};
