/*
 * Switches scene objects on and off: Show, Hide and Toggle act on a single target, while ShowOnly
 * picks one page out of a group, also at start when startIndex is not negative.
 */
#include "Scripts/PanelToggle.h"

#include "platform/Reflection.h"

REGISTER_COMPONENT(PanelToggle) {
  b.Field("target", &PanelToggle::target)
      .Field("group", &PanelToggle::group)
      .Field("startIndex", &PanelToggle::startIndex)
      .Method("Show", &PanelToggle::Show)
      .Method("Hide", &PanelToggle::Hide)
      .Method("Toggle", &PanelToggle::Toggle)
      .Method("ShowOnly", &PanelToggle::ShowOnly);
}

void PanelToggle::OnStart() {
  if (startIndex >= 0) ShowOnly(startIndex);
}

void PanelToggle::Show() {
  if (target) target->SetActive(true);
}

void PanelToggle::Hide() {
  if (target) target->SetActive(false);
}

void PanelToggle::Toggle() {
  if (target) target->SetActive(!target->activeSelf());
}

// With three pages and index 1, pages 0 and 2 go off and page 1 comes on; null entries are
// skipped.
void PanelToggle::ShowOnly(int index) {
  for (size_t i = 0; i < group.size(); ++i)
    if (GameObject* page = group[i].get()) page->SetActive(static_cast<int>(i) == index);
}
