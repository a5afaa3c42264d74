/*
 * Plays keyframed states on the component's game object. Enter makes a state current, sets its
 * clock to 0 and shows its first pose; Advance then moves the clock, invokes the events it passes
 * and samples the tracks. Starting, rewinding, playing and triggers all go through Enter. A name
 * without a state still becomes current, and Advance then does nothing.
 */
#include <algorithm>
#include <cmath>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"

const Animator::State* Animator::Find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::OnStart() {
  if (current_.empty() && !defaultState.empty()) Enter(defaultState);
}

void Animator::Rewind() {
  if (!defaultState.empty()) Enter(defaultState);
}

void Animator::Play(const std::string& state) {
  history_.push_back("Play:" + state);
  Enter(state);
}

void Animator::SetTrigger(const std::string& trigger) {
  history_.push_back("Trigger:" + trigger);
  // The first transition with this trigger wins, whatever state is current; an unknown trigger is
  // only recorded in the history.
  for (auto& t : transitions)
    if (t.trigger == trigger) {
      Enter(t.state);
      return;
    }
}

void Animator::Enter(const std::string& name) {
  current_ = name;
  time_ = 0;
  if (const State* s = Find(name)) Apply(*s, 0);
}

void Animator::Advance(float dt) {
  const State* s = Find(current_);
  if (!s) return;
  float before = time_;
  time_ += dt;
  float length = std::max(s->duration, 1e-6f);
  for (auto& e : s->events) {
    // An event fires when the state's clock passes its time (each loop for looping states).
    float b = s->loop ? std::fmod(before, length) : before;
    float a = s->loop ? b + dt : time_;
    // The range includes its start but not its end, so an event on a frame boundary fires once. In
    // a loop of 1 s, going from 0.9 by 0.2 gives a = 1.1: events at 0.95 and, past the wrap, at
    // 0.05 both fire.
    bool passed = (e.time >= b && e.time < a) || (s->loop && a > length && e.time < a - length);
    if (!passed) continue;
    GameObject* target = e.target.empty() ? &gameObject() : engine().Find(e.target);
    if (!target) continue;
    for (auto& c : target->components())
      if (const MethodInfo* m = c->type().FindMethod(e.method); m && c->IsAlive()) {
        m->invoke(*c, Arg{});
        break;
      }
  }
  // The exact end pose is applied before moving on, since the clock may have overshot it. The next
  // state starts at 0, without the overshoot.
  if (!s->loop && time_ >= s->duration) {
    Apply(*s, s->duration);
    if (!s->next.empty()) Enter(s->next);
    return;
  }
  Apply(*s, s->loop ? std::fmod(time_, length) : time_);
}

namespace {
Vector3 Sample(const std::vector<Animator::Key>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  // Keys must be in order of time. Between keys at 1 s and 3 s, t = 1.5 gives u = 0.25.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      float span = b.time - a.time;
      float u = span > 0 ? (t - a.time) / span : 1;
      return Vector3::Lerp(a.value, b.value, u);
    }
  }
  return keys.back().value;
}
}  // namespace

void Animator::Apply(const State& state, float t) {
  GameObject& o = gameObject();
  for (auto& track : state.tracks) {
    if (track.keys.empty()) continue;
    Vector3 v = Sample(track.keys, t);
    switch (track.property) {
      case Property::Position:
        o.SetLocalPosition(v);
        break;
      case Property::Scale:
        o.SetLocalScale(v);
        break;
      case Property::Rotation:
        o.SetLocalRotation(Quaternion::AngleAxis(v.x, {0, 0, 1}));
        break;
      case Property::Alpha:
        o.SetAlpha(v.x);
        break;
    }
  }
}
