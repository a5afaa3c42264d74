#pragma once
// The device's back key (Escape on a keyboard) taps `button` as a finger would: only while the
// button is shown, enabled and not covered by anything that takes taps (a pop-up, an ad). In a
// scene with this component the back key never quits the game; while the button cannot be
// tapped the key does nothing. The component lives on an object that stays shown, since the
// button itself is hidden at times.

#include "platform/Graphics.h"
#include "platform/Object.h"

class BackKey : public Component {
 public:
  Ref<Button> button;

  void OnUpdate() override;

 private:
  bool CouldBeTapped() const;
};
