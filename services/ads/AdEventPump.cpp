/*
 * Each update drains the queue; nothing happens while none is set.
 */
#include "services/ads/AdEventPump.h"

#include "platform/Reflection.h"
#include "services/ads/AdEventQueue.h"

void AdEventPump::OnUpdate() {
  if (queue) queue->Drain();
}

REGISTER_COMPONENT(AdEventPump) {}
