#pragma once
// The persistent holder of the background music, and owner of the whole-sound switch "Muted".
// The first copy is kept across scene loads and applies the stored switch to the listener
// volume; a copy brought by a later scene removes itself.

#include "platform/Object.h"

class Music : public Component {
 public:
  inline static Ref<Music> instance;

  void OnCreate() override;
  // "Muted" 0 (or absent) becomes 1; any other value becomes 0.
  void ToggleSound();
};
