// What the dress-up scenes show of their state: the open tab, the slot of the item just put on,
// and hints that a tap closes without reaching what lies under them.

#include <gtest/gtest.h>

#include "GameRuntime.h"
#include "Scripts/Couple.h"
#include "Scripts/Liora.h"
#include "Scripts/PanelToggle.h"

namespace {

const char* const kScenes[] = {"Liora", "Couple", "Prom"};

GameObject& Find(GameRuntime& game, const std::string& path) {
  GameObject* o = game.rt.engine().Find(path);
  EXPECT_NE(o, nullptr) << path;
  if (!o) throw std::runtime_error("no " + path);
  return *o;
}

void Open(GameRuntime& game, const std::string& scene) {
  game.rt.settings().SetInt("ads", 1);
  game.rt.settings().SetInt("ExplainPopUp", 0);
  game.rt.engine().LoadScene(scene);
  game.rt.StepFor(1.0f);
}

// The tabs whose ring shows.
std::vector<std::string> Lit(GameRuntime& game) {
  std::vector<std::string> lit;
  for (GameObject* tab : Find(game, "Canvas/Tabs/Content").children())
    if (tab->FindChild("Selected")->activeSelf()) lit.push_back(tab->name());
  return lit;
}

// How much of `object` lies inside the strip's view, as a share of its width.
float ShareInView(GameRuntime& game, const GameObject& object) {
  Rect view;
  game.rt.engine().HitRectOf(Find(game, "Canvas/Tabs"), view);
  const float left = game.rt.ScreenPointOf(object).x - object.size().x / 2;
  const float right = left + object.size().x;
  const float shown = std::min(right, view.x + view.width) - std::max(left, view.x);
  return std::max(0.0f, shown) / object.size().x;
}

}  // namespace

TEST(VisibleState, TheOpenListsTabIsLitAndKeptInViewWithAPartOfTheNext) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    GameRuntime game;
    Open(game, scene);
    GameObject& content = Find(game, "Canvas/Tabs/Content");
    ASSERT_EQ(Lit(game), std::vector<std::string>{content.Child(0)->name()});
    // At rest a part of the first tab out of view shows at the strip's edge.
    std::vector<GameObject*> partly;
    for (GameObject* tab : content.children())
      if (const float share = ShareInView(game, *tab); share > 0.2f && share < 0.8f)
        partly.push_back(tab);
    ASSERT_EQ(partly.size(), 1u);

    // That tab, tapped: it is lit and glides wholly into view, a part of its neighbour beside it.
    GameObject* next = partly.front();
    game.rt.TapObject(*next);
    game.rt.StepFor(0.5f);
    EXPECT_EQ(Lit(game), std::vector<std::string>{next->name()});
    EXPECT_FLOAT_EQ(ShareInView(game, *next), 1.0f);
    GameObject* after = content.Child(next->SiblingIndex() + 1);
    ASSERT_NE(after, nullptr);
    EXPECT_GT(ShareInView(game, *after), 0.2f);
    EXPECT_LT(ShareInView(game, *after), 0.8f);

    // The last tab, opened by a control other than its tab, is brought into view too.
    const int last = static_cast<int>(content.ChildCount()) - 1;
    Find(game, "Canvas/Lists").GetComponent<PanelToggle>()->ShowOnly(last);
    game.rt.StepFor(0.5f);
    EXPECT_FLOAT_EQ(ShareInView(game, *content.Child(last)), 1.0f);
    EXPECT_EQ(Lit(game), std::vector<std::string>{content.Child(last)->name()});
  }
}

TEST(VisibleState, TheSlotOfTheItemJustPutOnShowsItsMarkWhereItsPictureIsHidden) {
  GameRuntime game;
  Open(game, "Liora");
  GameObject& list = Find(game, "Canvas/Lists/hair/Content");
  GameObject& first = *list.Child(0);
  GameObject& second = *list.Child(1);
  game.rt.TapObject(first);
  game.rt.StepFor(0.6f);
  EXPECT_FALSE(first.Child(0)->activeSelf()) << "the picture stays hidden";
  EXPECT_TRUE(first.FindChild("Worn")->activeSelf());
  game.rt.TapObject(second);
  game.rt.StepFor(0.6f);
  EXPECT_TRUE(first.Child(0)->activeSelf());
  EXPECT_FALSE(first.FindChild("Worn")->activeSelf());
  EXPECT_TRUE(second.FindChild("Worn")->activeSelf());
}

TEST(VisibleState, ATapOnAHintClosesItAndReachesNothingUnderIt) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    GameRuntime game;
    Open(game, scene);
    GameObject& hint = Find(game, "Canvas/ExplainPopUp");
    GameObject& help = Find(game, "Canvas/Help");
    EXPECT_FALSE(hint.activeSelf());
    game.rt.TapObject(help);  // every scene shows its help again
    ASSERT_TRUE(hint.activeSelf());

    // The explanation lies over the item lists: the tap closes it and puts nothing on.
    GameObject& item = *Find(game, "Canvas/Lists/hair/Content").Child(2);
    const Vector2 over = game.rt.ScreenPointOf(item);
    Rect covered;
    ASSERT_TRUE(game.rt.engine().HitRectOf(hint, covered));
    ASSERT_TRUE(covered.Contains(over)) << "the hint lies over the third hair item";
    game.rt.Tap(over);
    game.rt.StepFor(0.6f);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(item.Child(0)->activeSelf()) << "the item under it did not fly";

    // The tips: a tap on the bubble closes it and brings the sign back.
    GameObject& bubble = Find(game, "Canvas/TipBubble");
    GameObject& sign = Find(game, "TipSign");
    bubble.SetActive(true);
    sign.SetActive(false);
    game.rt.Step();
    game.rt.Tap(game.rt.ScreenPointOf(*bubble.FindChild("Text")));
    EXPECT_FALSE(bubble.activeSelf());
    EXPECT_TRUE(sign.activeSelf());
  }
}
