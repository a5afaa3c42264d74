#pragma once
// Makes a world object tappable (it needs a BoxCollider): a tap shows one object and hides
// another.

#include "platform/Object.h"

class ActivateBtn : public Component {
 public:
  Ref<GameObject> BtActivate;
  Ref<GameObject> BtDeactivate1;

  void OnTap() override;
};
