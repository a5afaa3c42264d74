#pragma once
// The menu's own answer to the back key, under everything open: the first press shows `note`
// ("Press back again to leave") for `noteSeconds`; a second press while it shows ends the game.
// A single press never does. Where the game cannot end itself (a browser page) the press does
// nothing, and no note promises otherwise.

#include "platform/Object.h"

class LeaveOnSecondBack : public Component {
 public:
  Ref<GameObject> note;
  float noteSeconds = 2;

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Pressed();
  double noteHidesAt_ = -1;
};
