#pragma once
// The strip of category tabs over the item lists: the tab of the open list is lit (its child
// "Selected" shown) and kept wholly in view with a part of its neighbours beside it, so the
// player sees which list is open and that the strip goes on.
//
// Put it on the strip (the object with the ScrollList); `tabs` are in the order of the pages of
// `pages`, whose open page it follows.

#include <vector>

#include "Scripts/PanelToggle.h"
#include "platform/Object.h"

class TabStrip : public Component {
 public:
  Ref<PanelToggle> pages;
  std::vector<Ref<GameObject>> tabs;
  float neighbourShare = 0.4f;  // of a tab's width that shows of the tab beside the open one

  void OnUpdate() override;

 private:
  int OpenPage() const;
  void KeepInView(const GameObject& tab);
  int lit_ = -1;
};
