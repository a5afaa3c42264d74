// What the planner shows after a tap: a look saved once however often it is saved, the button of
// a new or found look brought into view and lit, and a deletion that can be taken back.

#include <cmath>

#include "PlannerTest.h"

namespace {

using Outfits = std::vector<Liora::OutfitData>;

// The fixture's column: buttons 200 high, 10 apart and 10 from the ends, in a 1800 high view.
constexpr float kButtonHeight = 200, kViewHeight = 1800;

class LookFeedbackTest : public PlannerTest {
 protected:
  GameObject& View() { return *Container().parent(); }
  ScrollList& Scroll() { return *View().GetComponent<ScrollList>(); }
  GameObject& UndoNote() { return *rt.engine().Find("Canvas/UndoNote"); }
  void TapUndo() { rt.TapObject(*rt.engine().Find("Canvas/UndoNote/Undo")); }

  // `count` looks that differ from each other: look n wears the base-3 digits of n + 1.
  static Outfits DistinctLooks(int count) {
    Outfits looks;
    for (int n = 0; n < count; ++n) {
      const int code = n + 1;
      looks.push_back(
          Look({{"clips", code % 3}, {"crown", code / 3 % 3}, {"ear", code / 9 % 3}}, n));
    }
    return looks;
  }

  // The buttons lit now, by the list position they stand at.
  std::vector<int> LitPositions() {
    rt.Step();
    std::vector<int> lit;
    for (GameObject* button : Buttons())
      if (button->FindChild("Highlight")->activeSelf()) lit.push_back(PositionOf(*button));
    return lit;
  }

  int PositionOf(const GameObject& button) {
    const float top = Container().size().y / 2;
    return static_cast<int>(
        std::lround((top - 10 - kButtonHeight / 2 - button.localPosition().y) / 210));
  }

  // Whether the button of list position `position` lies wholly inside the column's view.
  bool WhollyInView(int position) {
    for (GameObject* button : Buttons())
      if (PositionOf(*button) == position) {
        const float offset = rt.ScreenPointOf(*button).y - rt.ScreenPointOf(View()).y;
        return std::abs(offset) <= (kViewHeight - kButtonHeight) / 2 + 0.5f;
      }
    return false;
  }
};

}  // namespace

TEST_F(LookFeedbackTest, ALookAlreadySavedIsLitInsteadOfSavedAgainHoweverHurriedTheTaps) {
  Load();
  Wear({{"hair", 1}});
  Doll().CreateNewOutfit();
  Doll().CreateNewOutfit();  // a hurried double tap
  ASSERT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Buttons().size(), 1u);
  Wear({{"clips", 2}});
  Doll().CreateNewOutfit();
  ASSERT_EQ(Saved().size(), 2u);
  EXPECT_EQ(LitPositions(), std::vector<int>{1}) << "a new look is lit";

  // The first look again, however it was put on: the same choices are the same look.
  Doll().ResetAllClothes();
  TapButton(0);
  const std::string before = ReadFile(SavePath());
  Doll().CreateNewOutfit();
  EXPECT_EQ(ReadFile(SavePath()), before) << "nothing is written";
  EXPECT_EQ(Doll().outfits.size(), 2u);
  EXPECT_EQ(LitPositions(), std::vector<int>{0}) << "the look's own button is lit instead";
  rt.StepFor(1.7f);
  EXPECT_EQ(LitPositions(), std::vector<int>{}) << "only for a moment";

  // A look that differs in one category only is a look of its own.
  Wear({{"vest", 1}});
  Doll().CreateNewOutfit();
  EXPECT_EQ(Saved().size(), 3u);
}

TEST_F(LookFeedbackTest, TheButtonOfANewOrFoundLookIsBroughtIntoView) {
  WriteSaved(DistinctLooks(12));  // eight fit the view
  Load();
  ASSERT_EQ(Scroll().scrollOffset, 0);
  Wear({{"shoes", 2}});
  Doll().CreateNewOutfit();
  rt.StepFor(0.5f);
  EXPECT_TRUE(WhollyInView(12));
  EXPECT_EQ(LitPositions(), std::vector<int>{12});
  EXPECT_NEAR(Scroll().scrollOffset, Scroll().MaxOffset(), 1) << "as little as it takes";

  // Far down the column, the first look saved again brings the view back to the top.
  Doll().ResetAllClothes();
  TapButton(Buttons().size() - 1);
  Doll().ResetAllClothes();
  Wear({{"clips", 1}});
  Doll().CreateNewOutfit();
  rt.StepFor(0.5f);
  EXPECT_TRUE(WhollyInView(0));
  EXPECT_EQ(Scroll().scrollOffset, 0);
  EXPECT_EQ(LitPositions(), std::vector<int>{0});

  // A look already in view does not move the column.
  Wear({{"clips", 2}});
  Doll().CreateNewOutfit();  // the second look
  rt.StepFor(0.5f);
  EXPECT_EQ(Scroll().scrollOffset, 0);
  EXPECT_EQ(LitPositions(), std::vector<int>{1});
}

TEST_F(LookFeedbackTest, AFingerOnTheColumnWhileItGlidesKeepsItWhereTheFingerPutsIt) {
  WriteSaved(DistinctLooks(30));
  Load();
  Wear({{"shoes", 2}});
  Doll().CreateNewOutfit();
  rt.Step();
  rt.Step();
  const float gliding = Scroll().scrollOffset;
  ASSERT_GT(gliding, 0);
  ASSERT_LT(gliding, Scroll().MaxOffset() - 100);
  Scroll().ScrollBy(-50);  // as a drag does
  const float held = Scroll().scrollOffset;
  rt.StepFor(0.5f);
  EXPECT_EQ(Scroll().scrollOffset, held);
}

TEST_F(LookFeedbackTest, CreateNewOutfitButtonAppendsOneButtonBoundToItsIndex) {
  WriteSaved(DistinctLooks(3));
  Load();
  ASSERT_EQ(Buttons().size(), 3u);
  Doll().CreateNewOutfitButton(0);
  ASSERT_EQ(Buttons().size(), 4u);
  Doll().ResetAllClothes();
  TapButton(3);
  EXPECT_EQ(Choice("clips"), 1) << "the new button puts on look 0";
  Doll().CreateNewOutfitButton(2);
  ASSERT_EQ(Buttons().size(), 5u);
  TapButton(4);
  EXPECT_EQ(Choice("clips"), 0);
  EXPECT_EQ(Choice("ear"), 0);
  EXPECT_EQ(Choice("crown"), 1) << "look 2";
  EXPECT_EQ(Saved().size(), 3u) << "a button alone saves nothing";
  TapDelete(4);
  EXPECT_EQ(OutfitIndexes(Saved()), (std::vector<int>{0, 1}))
      << "its delete control removes look 2";
}

TEST_F(LookFeedbackTest, UndoPutsADeletedLookBackInItsPlaceForFourSeconds) {
  const Outfits looks = DistinctLooks(3);
  WriteSaved(looks);
  Load();
  TapDelete(1);
  EXPECT_EQ(Saved(), (Outfits{looks[0], looks[2]}));
  EXPECT_TRUE(UndoNote().activeSelf());
  rt.StepFor(3.9f);
  ASSERT_TRUE(UndoNote().activeSelf());
  TapUndo();
  EXPECT_EQ(Saved(), looks) << "in its place, with its own outfitIndex";
  EXPECT_EQ(Doll().outfits, looks);
  EXPECT_FALSE(UndoNote().activeSelf());
  EXPECT_EQ(LitPositions(), std::vector<int>{1});
  Doll().ResetAllClothes();
  TapButton(1);
  EXPECT_EQ(Choice("clips"), 2) << "its button puts it on";
  TapUndo();
  EXPECT_EQ(Saved(), looks) << "one deletion, one undo";

  // Two deletions: the offer is for the last one, for its full time.
  TapDelete(0);
  rt.StepFor(2);
  TapDelete(0);
  rt.StepFor(2.5f);
  ASSERT_TRUE(UndoNote().activeSelf());
  TapUndo();
  EXPECT_EQ(Saved(), (Outfits{looks[1], looks[2]}));

  TapDelete(0);
  rt.StepFor(4.1f);
  EXPECT_FALSE(UndoNote().activeSelf());
  Doll().UndoDeleteOutfit();
  EXPECT_EQ(Saved(), Outfits{looks[2]}) << "too late";
}

TEST_F(LookFeedbackTest, AnUndoThatCannotBeWrittenSaysSoAndCanBeTriedAgain) {
  const Outfits looks = DistinctLooks(2);
  WriteSaved(looks);
  Load(/*clean=*/true);
  TapDelete(0);
  rt.files().FailWrites();
  TapUndo();
  EXPECT_TRUE(rt.engine().Find("Canvas/SaveFailedNote")->activeSelf());
  EXPECT_EQ(Doll().outfits, Outfits{looks[1]});
  EXPECT_EQ(Buttons().size(), 1u);
  EXPECT_TRUE(UndoNote().activeSelf()) << "the look is still there to be put back";
  rt.files().FailWrites("");
  TapUndo();
  EXPECT_EQ(Saved(), looks);
}

TEST_F(LookFeedbackTest, ALookSavedAgainWhileItsUndoShowsIsKeptOnce) {
  const Outfits looks = DistinctLooks(2);
  WriteSaved(looks);
  Load();
  Doll().ResetAllClothes();
  TapButton(0);
  TapDelete(0);
  Doll().CreateNewOutfit();  // the deleted look, saved again at the end
  TapUndo();
  ASSERT_EQ(Saved().size(), 2u);
  EXPECT_EQ(LitPositions(), std::vector<int>{1}) << "the copy saved again is shown";
}
