// The look that is judged is the look that was submitted: from the Battle! tap until the result
// shows, every control that changes the look (reset, dice, tabs, item lists, the planner) rests,
// dimmed, and a tap on it changes nothing; the score is that of the submitted look.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRuntime.h"
#include "Scripts/FindCompetitor.h"
#include "Scripts/Liora.h"

namespace {

// What the dolls show: every picture on them, in order.
std::vector<std::string> Worn(GameRuntime& game) {
  std::vector<std::string> out;
  std::vector<GameObject*> pending{game.Find("Canvas/Stage/Doll")};
  while (!pending.empty()) {
    GameObject* o = pending.back();
    pending.pop_back();
    if (auto* r = o->GetComponent<SpriteRenderer>())
      out.push_back(o->Path() + "=" + r->sprite.path());
    for (GameObject* child : o->children()) pending.push_back(child);
  }
  return out;
}

// The shown page of the item lists.
std::string ShownList(GameRuntime& game) {
  for (GameObject* page : game.Find("Canvas/Lists")->children())
    if (page->activeSelf()) return page->name();
  return "";
}

void OpenScene(GameRuntime& game, const std::string& scene) {
  game.rt.settings().SetInt("ads", 1);
  game.rt.settings().SetInt("ExplainPopUp", 0);
  game.rt.engine().LoadScene(scene);
  game.rt.StepFor(1.0f);
}

struct SceneCase {
  const char* scene;
  std::vector<const char*> controls;  // what a player taps during the judging
};

}  // namespace

TEST(JudgedLook, DuringTheJudgingEveryControlOfTheWardrobeRestsDimmedAndChangesNothing) {
  const SceneCase cases[] = {
      {"Liora",
       {"Canvas/Tools/Reset", "Canvas/Tools/RandomTop", "Canvas/Tools/RandomSkirt",
        "Canvas/Tools/RandomVest", "Canvas/Tabs/Content/Tab_top",
        "Canvas/Lists/hair/Content/ItemButton", "Canvas/Planner/SaveLook",
        "Canvas/Planner/Outfits/Content/OutfitButton"}},
      {"Couple",
       {"Canvas/Tools/Reset", "Canvas/Tools/RandomHers", "Canvas/Tools/RandomHis",
        "Canvas/Tabs/Content/Tab_ear", "Canvas/Lists/hair/Content/ItemButton"}},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.scene);
    GameRuntime game;
    OpenScene(game, c.scene);
    const bool planner = game.rt.engine().Find("Canvas/Planner") != nullptr;
    if (planner) {
      game.rt.TapObject(*game.Find("Canvas/Planner/SaveLook"));  // a bare look to put on later
      game.rt.Step();
    }
    game.rt.TapObject(*game.Find("Canvas/Tabs/Content/Tab_hair"));
    game.rt.TapObject(*game.Find("Canvas/Lists/hair/Content/ItemButton"));
    game.rt.StepFor(0.6f);  // the hair flies onto the doll
    const std::vector<std::string> submitted = Worn(game);
    auto* liora = game.Find("Canvas/Stage/Doll")->GetComponent<Liora>();
    const size_t looksSaved = liora ? liora->outfits.size() : 0;

    game.rt.TapObject(*game.Find("Canvas/Submit"));
    game.rt.StepFor(0.2f);
    for (const char* control : c.controls) {
      SCOPED_TRACE(control);
      GameObject* o = game.Find(control);
      if (!o) continue;
      EXPECT_FALSE(TakesPointer(*o));
      game.rt.TapObject(*o);
      game.rt.StepFor(0.6f);
    }
    EXPECT_EQ(Worn(game), submitted);
    EXPECT_EQ(ShownList(game), "hair");
    if (liora) {
      EXPECT_EQ(liora->outfits.size(), looksSaved);
    }
    for (const char* group : {"Canvas/Tools", "Canvas/Tabs", "Canvas/Lists"})
      EXPECT_LT(game.Find(group)->alpha(), 0.5f) << group;

    // The result shows: the controls act again (under the face-off until the new try).
    ASSERT_TRUE(
        game.rt.StepUntil([&] { return game.Find("Canvas/TryAgainBtn")->activeSelf(); }, 20));
    for (const char* group : {"Canvas/Tools", "Canvas/Tabs", "Canvas/Lists"}) {
      EXPECT_FLOAT_EQ(game.Find(group)->alpha(), 1.0f) << group;
      EXPECT_TRUE(TakesPointer(*game.Find(group))) << group;
    }
    game.rt.TapObject(*game.Find("Canvas/TryAgainBtn"));
    game.rt.StepFor(0.2f);
    game.rt.TapObject(*game.Find("Canvas/Lists/hair/Content")->Child(1));  // another hair
    game.rt.StepFor(0.6f);
    EXPECT_NE(Worn(game), submitted) << "a new try dresses again";
  }
}

TEST(JudgedLook, AFullLookStaysFullThroughTheJudgingAndWinsWhateverIsTappedMeanwhile) {
  GameRuntime game;
  OpenScene(game, "Liora");
  auto* liora = game.Find("Canvas/Stage/Doll")->GetComponent<Liora>();
  for (Liora::Part part :
       {Liora::Part::Hair, Liora::Part::Clips, Liora::Part::Crown, Liora::Part::Dress,
        Liora::Part::Ear, Liora::Part::Nec, Liora::Part::Shoes, Liora::Part::Jacket})
    liora->Change(part, 1);
  game.rt.TapObject(*game.Find("Canvas/Submit"));
  game.rt.StepFor(0.3f);
  game.rt.TapObject(*game.Find("Canvas/Tools/Reset"));  // scored 5 against 56 before
  auto* battle = game.Find("Battle")->GetComponent<FindCompetitor>();
  ASSERT_TRUE(game.rt.StepUntil([&] { return battle->playerScore > 0; }, 10));
  EXPECT_GE(battle->playerScore, 90);
  EXPECT_GT(liora->category(Liora::Part::Dress).choice, 0);
}
