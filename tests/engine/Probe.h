/*
 * Engine callbacks, Ping and Say become text entries, appended in call order to one journal that
 * all probes share.
 */
#pragma once
// A component that records what the engine does to it, for the engine's own tests.

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Reflection.h"

struct Journal {
  std::vector<std::string> entries;
  void Add(std::string e) { entries.push_back(std::move(e)); }
};

class Probe : public Component {
 public:
  // Not owned, and nothing is recorded while null; reset it before the Journal it points to goes
  // away.
  inline static Journal* journal = nullptr;
  std::string label = "probe";
  int counter = 0;
  Ref<GameObject> other;
  Ref<Probe> peer;
  std::vector<Ref<GameObject>> group;

  void OnCreate() override { Log("create"); }
  void OnStart() override { Log("start"); }
  void OnUpdate() override { Log("update"); }
  void OnDestroy() override { Log("destroy"); }
  void OnTap() override { Log("tap"); }
  void Ping() { Log("ping@" + std::to_string(engine().frameCount())); }
  // Leaves no journal entry; only the counter shows the call.
  void Add(int n) { counter += n; }
  void Say(const std::string& text) { Log("say:" + text); }

  void Log(const std::string& what) {
    // A probe labelled "scene" that starts adds "scene:start".
    if (journal) journal->Add(label + ":" + what);
  }
};
