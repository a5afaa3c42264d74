/*
 * Installs the scene's back-key handler at start and turns a press into a click, provided that a
 * hit test at the button's centre finds the button first.
 */
#include "Scripts/BackKey.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

void BackKey::OnStart() {
  engine().back().SetSceneHandler(*this, [self = Ref<BackKey>(this)] {
    if (self) self->Pressed();
  });
}

void BackKey::Pressed() {
  if (!CouldBeTapped()) {
    engine().log().Info("Back key: ignored, Back cannot be tapped now");
    return;
  }
  engine().log().Info("Back key: taps " + button->gameObject().Path());
  button->Click();
}

bool BackKey::CouldBeTapped() const {
  if (!button || !button->interactable || !button->isActiveAndEnabled()) return false;
  const Camera* camera = engine().MainCamera();
  if (!camera) return false;
  const Vector3 centre = camera->WorldToScreenPoint(button->gameObject().position());
  const std::vector<GameObject*> hits = engine().UiHits({centre.x, centre.y});
  if (hits.empty()) return false;
  // Only the first hit counts. Walking up its parents lets a label or icon inside the button stand
  // for the button itself.
  for (const GameObject* o = hits.front(); o; o = o->parent())
    if (o == &button->gameObject()) return true;
  return false;
}

REGISTER_COMPONENT(BackKey) {
  b.Field("button", &BackKey::button);
}
