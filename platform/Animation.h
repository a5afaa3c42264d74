#pragma once
// Animation controllers with simple keyframed states from scene data: a state animates the
// object's local position, scale, rotation about z and alpha over its duration; a trigger
// switches to the state it names; events call an operation by name on a component of the
// same object at a given time of a state.

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class Animator : public Component {
 public:
  struct Key {
    float time = 0;
    Vector3 value;  // alpha and rotation use x
  };
  enum class Property { Position, Scale, Rotation, Alpha };
  struct Track {
    Property property = Property::Position;
    std::vector<Key> keys;
  };
  struct Event {
    float time = 0;
    std::string method;
    std::string target;  // object path; empty for the animator's own object
  };
  struct State {
    std::string name;
    float duration = 1;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;
    std::string next;  // state entered when a non-looping state ends ("" stays)
  };
  struct Transition {
    std::string trigger;
    std::string state;
  };

  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string defaultState;

  void Play(const std::string& state);
  void SetTrigger(const std::string& trigger);
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }
  // Everything asked of the animator, in order ("Play:Name", "Trigger:Name"), for tests.
  const std::vector<std::string>& history() const { return history_; }

  void OnStart() override;
  void Advance(float dt);  // run by the engine every frame
  // Back to the default state; the engine does this each time the object is shown again, so a
  // pop-up that faded out comes back opaque.
  void Rewind();

 private:
  const State* Find(const std::string& name) const;
  void Enter(const std::string& name);
  void Apply(const State& state, float t);
  std::string current_;
  float time_ = 0;
  std::vector<std::string> history_;
};
