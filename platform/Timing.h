#pragma once
// Step-wise routines: C++20 coroutines run by the engine on the main thread. A step ends by
// awaiting one of:
//
//   co_await WaitForSeconds{0.5f};   // resume once 0.5 s of game time have passed
//   co_await NextFrame{};            // resume on the next frame
//   co_await WaitUntil{[&] { return load->isDone; }};  // resume on the first frame it holds
//   co_await OtherRoutine(...);      // run a nested routine and resume when it has ended
//
// Waits are measured from the moment the previous wait was due, not from the frame that
// noticed it, and the waits of a chain that fall within one frame all end in that frame, so a
// chain of short waits keeps its nominal total at any frame rate (78 waits of 2/78 s last
// about 2 s at 20 frames per second too). Every other wait ends at most one step per frame.
// Routines end with their component.
//
// Timed calls by name are Component::CallLater (platform/Object.h).

#include "platform/Coroutine.h"
#include <exception>
#include <functional>
#include <memory>

class Component;
class Scheduler;

struct WaitForSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Gives up ownership of the coroutine (the scheduler takes it).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it as a nested step-wise routine of the same component.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return {Release()}; }

 private:
  Handle handle_;
};

struct RoutineState {
  enum class WaitKind { None, Seconds, Frame, Until, Child };
  Routine::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<bool> ownerAlive;
  Scheduler* scheduler = nullptr;
  WaitKind wait = WaitKind::None;
  double dueTime = 0;   // for Seconds
  long waitFrame = 0;   // frame in which the wait began
  double stepTime = 0;  // nominal time of the running step
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> child;
  std::weak_ptr<RoutineState> parent;
  bool done = false;
  bool stopped = false;
};

struct Routine::promise_type {
  std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  WaitAwaiter await_transform(WaitForSeconds w);
  WaitAwaiter await_transform(NextFrame);
  WaitAwaiter await_transform(WaitUntil w);
  ChildAwaiter await_transform(Routine&& r) { return std::move(r).operator co_await(); }
};

// A handle to a running routine, for asking whether it still runs or stopping it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  void Stop();

 private:
  std::weak_ptr<RoutineState> state_;
};
