/*
 * Registers a back-key handler for its object on creation; the handler holds a Ref and does
 * nothing once the component is gone.
 */
#include "Scripts/BackCloses.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

void BackCloses::OnCreate() {
  engine().back().WhileShown(gameObject(), [self = Ref<BackCloses>(this)] {
    if (self) self->Close();
  });
}

void BackCloses::Close() {
  if (button)
    button->Click();
  else
    gameObject().SetActive(false);
}

REGISTER_COMPONENT(BackCloses) {
  b.Field("button", &BackCloses::button).Method("Close", &BackCloses::Close);
}
