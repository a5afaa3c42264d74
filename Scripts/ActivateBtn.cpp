#include "Scripts/ActivateBtn.h"

#include "platform/Reflection.h"

void ActivateBtn::OnTap() {
  // Show first, then hide: with the same object in both fields it ends hidden.
  if (BtActivate) BtActivate->SetActive(true);
  if (BtDeactivate1) BtDeactivate1->SetActive(false);
}

REGISTER_COMPONENT(ActivateBtn) {
  b.Field("BtActivate", &ActivateBtn::BtActivate)
      .Field("BtDeactivate1", &ActivateBtn::BtDeactivate1);
}
