#include "Scripts/BackKey.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

void BackKey::OnUpdate() {
  Input& input = engine().input();
  if (!input.GetBackKeyDown() || input.backKeyTaken()) return;
  input.TakeBackKey();
  if (CouldBeTapped()) button->Click();
}

bool BackKey::CouldBeTapped() const {
  if (!button || !button->interactable || !button->isActiveAndEnabled()) return false;
  const Camera* camera = engine().MainCamera();
  if (!camera) return false;
  const Vector3 centre = camera->WorldToScreenPoint(button->gameObject().position());
  const std::vector<GameObject*> hits = engine().UiHits({centre.x, centre.y});
  if (hits.empty()) return false;
  for (const GameObject* o = hits.front(); o; o = o->parent())
    if (o == &button->gameObject()) return true;
  return false;
}

REGISTER_COMPONENT(BackKey) {
  b.Field("button", &BackKey::button);
}
