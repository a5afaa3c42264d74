#pragma once
// Build list and helpers for the shell tests: a splash scene, a tiny menu that counts how often
// it was built, and one dress-up stand-in scene behind the three scene keys.

#include "platform/Object.h"
#include "tests/support/Headless.h"

HeadlessOptions ShellTestOptions();

// Counts how many times a scene holding it was built.
class LoadCounter : public Component {
 public:
  inline static int created = 0;
  void OnCreate() override { ++created; }
};

// Objects carrying a particle system that survive scene loads.
int KeptBursts(Engine& engine);
