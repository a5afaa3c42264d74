#pragma once
// Timed calls by name and step-wise routines, run by the engine once per frame.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/Timing.h"

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();

  void CallLater(Component& owner, std::string_view method, float seconds);
  RoutineHandle Start(Component& owner, Routine::Handle handle,
                      std::shared_ptr<RoutineState> parent = nullptr);
  void StopRoutines(Component& owner);
  void StopAll(Component& owner);  // routines and timed calls
  void RunTimedCalls();
  void RunRoutines();
  // Frees routines and timed calls of components that no longer exist.
  void Prune();

  size_t routineCount() const { return routines_.size(); }
  size_t timedCallCount() const { return calls_.size(); }
  static Scheduler* Current(Component& c);

 private:
  struct TimedCall {
    Ref<Component> owner;
    const MethodInfo* method = nullptr;
    double due = 0;
    long sequence = 0;
  };
  void Resume(const std::shared_ptr<RoutineState>& state, double stepTime);
  void Finish(const std::shared_ptr<RoutineState>& state);
  void Kill(const std::shared_ptr<RoutineState>& state);

  Engine& engine_;
  std::vector<TimedCall> calls_;
  long nextSequence_ = 0;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};
