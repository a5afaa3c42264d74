#pragma once
// Shows and hides parts of a screen from its controls: a pop-up (`target`) opened and closed by
// buttons, or one page of a group (`group`, e.g. the item list of the chosen category tab).

#include <vector>

#include "platform/Object.h"

class PanelToggle : public Component {
 public:
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> group;
  int startIndex = -1;  // page of `group` shown when the screen starts; -1 leaves them as they are

  void OnStart() override;
  void Show();
  void Hide();
  void Toggle();
  // Shows page `index` of the group and hides the others; an index outside it hides them all.
  void ShowOnly(int index);
};
