#pragma once
// Runs the stand-in ad networks' queued callbacks once per frame, on the main thread.

#include "platform/Object.h"

class AdEventQueue;

class AdEventPump : public Component {
 public:
  AdEventQueue* queue = nullptr;
  void OnUpdate() override;
};
