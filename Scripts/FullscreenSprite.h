#pragma once
// Scales its object's sprite once, at start, from the camera's view and the screen's aspect so
// the sprite covers the whole screen.

#include "platform/Object.h"

class FullscreenSprite : public Component {
 public:
  bool KeepAspectRatio = false;  // both axes take the larger of the two factors

  void OnStart() override;
};
