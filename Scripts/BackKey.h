#pragma once
// A dress-up scene's own answer to the back key, under everything open: it taps `button` (Back)
// as a finger would, only while the button is shown, enabled and not covered by anything that
// takes taps; while it cannot be tapped (during a battle) the press does nothing. In a scene
// with this component the back key never ends the game.

#include "platform/Graphics.h"
#include "platform/Object.h"

class BackKey : public Component {
 public:
  Ref<Button> button;

  void OnStart() override;

 private:
  void Pressed();
  bool CouldBeTapped() const;
};
