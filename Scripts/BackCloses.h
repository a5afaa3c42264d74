#pragma once
// Puts the object it sits on (a panel, a pop-up, a tip) on the back stack whenever it shows: a
// press of the back key then taps `button` (the pop-up's own close, OK or "Later") as a finger
// would, or, without one, hides the object.

#include "platform/Graphics.h"
#include "platform/Object.h"

class BackCloses : public Component {
 public:
  Ref<Button> button;

  // Made when the object first shows.
  void OnCreate() override;
  void Close();
};
