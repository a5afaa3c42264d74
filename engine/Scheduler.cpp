/*
 * Runs delayed method calls and step-wise coroutines on behalf of components. An await inside a
 * routine records in its shared RoutineState what it waits for; RunRoutines tests that wait and
 * goes through Resume, which runs the coroutine up to its next await. Finish frees a completed
 * coroutine and hands control to a parent waiting on it. Stopping only marks a state done, so the
 * frame stays allocated until Prune destroys it, which must not happen while that routine is
 * executing.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/EngineImpl.h"

namespace {
// Tolerance in seconds for rounding in summed times: a wait due at 1.0000004 still fires in a
// frame at 1.0 instead of slipping to the next one.
constexpr double kTimeEpsilon = 1e-6;
// Bounds the steps one routine may catch up in a frame (a wait of a microsecond in a loop).
constexpr int kMostStepsPerFrame = 10000;

std::shared_ptr<RoutineState>& StateOf(std::coroutine_handle<> h) {
  return Routine::Handle::from_address(h.address()).promise().state;
}
}  // namespace

// --- Routine and its awaiters -------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  state->wait = RoutineState::WaitKind::Seconds;
  // Counts from the step's nominal time, not the frame's. A step due at 0.1 but run in a frame at
  // 0.25 that waits 0.1 more is due at 0.2, so lateness doesn't add up.
  state->dueTime = state->stepTime + static_cast<double>(w.seconds);
  return {};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  state->wait = RoutineState::WaitKind::Frame;
  return {};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  state->wait = RoutineState::WaitKind::Until;
  state->condition = std::move(w.condition);
  return {};
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<> parent) {
  auto& parentState = StateOf(parent);
  Handle h = child;
  // The scheduler's state takes over the coroutine frame, so the awaiter must let go of it or it
  // would have two owners.
  child = {};
  auto childState = h.promise().state;
  parentState->wait = RoutineState::WaitKind::Child;
  parentState->child = childState;
  parentState->scheduler->Start(*parentState->owner, h, parentState);
  if (childState->done) {
    parentState->wait = RoutineState::WaitKind::None;
    parentState->child.reset();
    return false;  // finished within its first step: go on without suspending
  }
  return true;
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done && !s->stopped;
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock(); s && !s->done && s->handle) {
    s->stopped = true;
    s->done = true;
    // Nested children are states of their own in the scheduler's list, so the whole chain is
    // marked; otherwise an inner routine would run on without its parent.
    for (auto child = s->child; child; child = child->child) {
      child->stopped = true;
      child->done = true;
    }
  }
}

// --- Scheduler ------------------------------------------------------------------------------

Scheduler::~Scheduler() {
  for (auto& r : routines_) Kill(r);
  Prune();
}

void Scheduler::CallLater(Component& owner, std::string_view method, float seconds) {
  const MethodInfo* info = owner.type().FindMethod(method);
  if (!info || info->argKind != ArgKind::None) {
    engine_.Fail("Timed call of unknown operation '" + std::string(method) + "' on " +
                 owner.type().name + " of '" + owner.gameObject().Path() + "'");
    return;
  }
  calls_.push_back({Ref<Component>(&owner), info, engine_.time() + seconds, nextSequence_++});
}

RoutineHandle Scheduler::Start(Component& owner, Routine::Handle handle,
                               std::shared_ptr<RoutineState> parent) {
  auto state = handle.promise().state;
  state->handle = handle;
  state->owner = &owner;
  // The owner pointer may dangle once the component is gone; this shared flag is what gets tested
  // before a later resume.
  state->ownerAlive = owner.AliveFlag();
  state->scheduler = this;
  state->parent = parent;
  routines_.push_back(state);
  // The first step runs before Start returns, so the returned handle may already be finished. A
  // child inherits its parent's step time, which keeps its waits on the same nominal timeline.
  Resume(state, parent ? parent->stepTime : engine_.time());
  return RoutineHandle(state);
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& state, double stepTime) {
  state->stepTime = stepTime;
  state->waitFrame = engine_.frameCount();
  // The old wait is cleared before resuming because the next await writes its own into the same
  // fields; clearing afterwards would wipe it.
  state->wait = RoutineState::WaitKind::None;
  state->condition = nullptr;
  state->handle.resume();
  if (auto error = state->handle.promise().error) {
    Kill(state);
    std::rethrow_exception(error);
  }
  if (state->handle.done()) Finish(state);
}

void Scheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  state->done = true;
  state->handle.destroy();
  state->handle = {};
  auto parent = state->parent.lock();
  if (parent && !parent->done && parent->wait == RoutineState::WaitKind::Child &&
      parent->child == state) {
    parent->child.reset();
    // The parent goes on in the same frame, at the child's step time, provided its owner still
    // exists.
    if (*parent->ownerAlive) Resume(parent, state->stepTime);
  }
}

// Marks only: the coroutine frame is freed by Prune, never while it may be running.
void Scheduler::Kill(const std::shared_ptr<RoutineState>& state) {
  state->done = true;
}

void Scheduler::StopRoutines(Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) Kill(r);
}

void Scheduler::StopAll(Component& owner) {
  StopRoutines(owner);
  for (auto& c : calls_)
    if (c.owner.get() == &owner) c.owner = nullptr;
}

void Scheduler::RunTimedCalls() {
  const double now = engine_.time();
  const long limit = nextSequence_;  // calls made while running wait for a later frame
  std::vector<TimedCall> due;
  for (auto& c : calls_)
    if (c.owner && c.sequence < limit && now + kTimeEpsilon >= c.due) due.push_back(c);
  if (due.empty()) return;
  // Due calls leave the list before any of them runs, since an invoked method may add new calls
  // and reallocate the vector.
  std::erase_if(calls_, [&](const TimedCall& c) {
    return !c.owner || (c.sequence < limit && now + kTimeEpsilon >= c.due);
  });
  // Calls run by due time, then in the order they were made: dues of 0.9 and 1.1 reached in one
  // frame run in that order even if 1.1 was requested first.
  std::stable_sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& c : due)
    if (Component* owner = c.owner.get()) c.method->invoke(*owner, Arg{});
}

void Scheduler::RunRoutines() {
  const double now = engine_.time();
  const long frame = engine_.frameCount();
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    // A copy of the pointer, because resuming may start routines and grow the vector. Those lie
    // beyond count and are left for a later pass.
    auto state = routines_[i];
    if (state->done) continue;
    if (!*state->ownerAlive) {
      Kill(state);
      continue;
    }
    switch (state->wait) {
      case RoutineState::WaitKind::Seconds:
        // Waits shorter than the frame are caught up within it, so a chain of them lasts its
        // nominal time at any frame rate. A wait of no time still waits for the next frame.
        for (int steps = 0; steps < kMostStepsPerFrame; ++steps) {
          const double due = state->dueTime;
          if (now + kTimeEpsilon < due) break;
          Resume(state, due);
          if (state->done || !*state->ownerAlive ||
              state->wait != RoutineState::WaitKind::Seconds || state->dueTime <= due)
            break;
        }
        break;
      case RoutineState::WaitKind::Frame:
        // Resume stored the frame of the last step, so a routine that already ran in this frame
        // isn't stepped again until the frame count moves on.
        if (frame > state->waitFrame) Resume(state, now);
        break;
      case RoutineState::WaitKind::Until:
        if (frame > state->waitFrame && state->condition && state->condition()) Resume(state, now);
        break;
      case RoutineState::WaitKind::Child:
      case RoutineState::WaitKind::None:
        break;
    }
  }
}

void Scheduler::Prune() {
  // Routines of destroyed components are marked first so that the erase below frees them in the
  // same pass.
  for (auto& r : routines_)
    if (!r->done && !*r->ownerAlive) Kill(r);
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) {
    if (!r->done) return false;
    if (r->handle) {
      r->handle.destroy();
      r->handle = {};
    }
    return true;
  });
  std::erase_if(calls_, [](const TimedCall& c) { return !c.owner; });
}
