/*
 * Polls the pages once per frame and acts only when the first active one differs from the index
 * kept in `lit_`. A change relights the tabs, then glides the strip. Because nothing happens
 * between changes, the player can scroll the strip freely without being pulled back.
 */
#include "Scripts/TabStrip.h"

#include <algorithm>

#include "platform/Graphics.h"
#include "platform/Reflection.h"

REGISTER_COMPONENT(TabStrip) {
  b.Field("pages", &TabStrip::pages)
      .Field("tabs", &TabStrip::tabs)
      .Field("neighbourShare", &TabStrip::neighbourShare);
}

int TabStrip::OpenPage() const {
  if (!pages) return -1;
  for (size_t i = 0; i < pages->group.size(); ++i)
    if (const GameObject* page = pages->group[i].get(); page && page->activeSelf())
      return static_cast<int>(i);
  return -1;
}

// Followed every frame, so a page opened by any control (a tab, a scene control) lights its tab.
void TabStrip::OnUpdate() {
  const int open = OpenPage();
  if (open == lit_) return;
  lit_ = open;
  for (size_t i = 0; i < tabs.size(); ++i)
    if (GameObject* tab = tabs[i].get())
      if (GameObject* selected = tab->FindChild("Selected"))
        selected->SetActive(static_cast<int>(i) == open);
  if (open >= 0 && open < static_cast<int>(tabs.size()) && tabs[static_cast<size_t>(open)])
    KeepInView(*tabs[static_cast<size_t>(open)]);
}

void TabStrip::KeepInView(const GameObject& tab) {
  auto* strip = gameObject().GetComponent<ScrollList>();
  const GameObject* content = strip ? strip->content.get() : nullptr;
  // The tab's local position is used below as an offset within the content, which holds only for a
  // direct child.
  if (!content || tab.parent() != content) return;
  const bool h = strip->horizontal;
  // In content units from the content's leading edge, which the offset moves out of view.
  const float width = h ? tab.size().x * tab.localScale().x : tab.size().y * tab.localScale().y;
  // Positions count from the content's centre; y grows upward, hence the minus.
  const float middle = h ? content->size().x / 2 + tab.localPosition().x
                         : content->size().y / 2 - tab.localPosition().y;
  // The floor keeps the divisions by `k` finite at zero scale.
  const float k = std::max(std::abs(h ? content->localScale().x : content->localScale().y), 1e-6f);
  const float view = (h ? gameObject().size().x : gameObject().size().y) / k;
  const float room = neighbourShare * width;
  const float start = middle - width / 2 - room, end = middle + width / 2 + room;
  const float now = strip->scrollOffset / k;
  // The shortest move that shows the band: with start 410, end 590, view 300 and now 200, 590 lies
  // past 500, so the strip goes to 290.
  float wanted = now;
  if (start < now)
    wanted = start;
  else if (end > now + view)
    wanted = end - view;
  if (wanted != now) strip->GlideTo(wanted * k);
}
