#pragma once
// The menu's store buttons: rate this game, and the store pages of three sibling games.

#include "platform/Engine.h"

class Main : public Component {
 public:
  void BrambleGateApp();
  void LumenRowApp();
  void RateAppBtn();
  void AshGroveApp();
};
