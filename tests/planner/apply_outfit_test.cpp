// Putting a saved look back on the doll.

#include "PlannerTest.h"

TEST_F(PlannerTest, ApplyingKeepsTheBackgroundTheSavedLookWasMadeOn) {
  Load();
  Wear({{"bg", 2}, {"hair", 1}});
  Doll().CreateNewOutfit();
  Wear({{"bg", 1}, {"hair", 0}});
  TapButton(0);
  EXPECT_EQ(Choice("hair"), 1);
  EXPECT_EQ(Choice("bg"), 1);
  EXPECT_EQ(Shown("bg"), "art/s1.svg");
}

TEST_F(PlannerTest, ApplyingShowsEveryStoredPieceWithoutExclusions) {
  WriteSaved(
      {Look({{"dress", 1}, {"top", 2}, {"skirt", 1}, {"jacket", 2}, {"jacketUnder", 1}}, 0)});
  Load();
  const int clicks = Clicks();
  TapButton(0);
  EXPECT_EQ(Clicks(), clicks + 1);
  const std::pair<std::string_view, int> expected[] = {
      {"dress", 1}, {"top", 2}, {"skirt", 1}, {"jacket", 2}, {"jacketUnder", 1}, {"vest", 0}};
  for (const auto& [category, choice] : expected) {
    EXPECT_EQ(Choice(category), choice) << category;
    EXPECT_EQ(Shown(category), "art/s" + std::to_string(choice) + ".svg") << category;
  }
  ParticleSystem& burst = *Doll().ParticleClick;
  EXPECT_TRUE(burst.isPlaying());
  EXPECT_NEAR(burst.gameObject().localPosition().x, 0.68f, 1e-5);
  EXPECT_NEAR(burst.gameObject().localPosition().y, 3.33f, 1e-5);
}

// Looks saved in the other single-doll scene, or by a build with more items, may name a
// choice this scene's set lacks: that category stays as it is, the others are put on.
TEST_F(PlannerTest, AStoredChoiceBeyondTheSetLeavesThatCategoryAlone) {
  WriteSaved({Look({{"hair", 5}, {"clips", 2}, {"shoes", -3}}, 0)});
  Load();
  Wear({{"hair", 1}, {"shoes", 2}});
  TapButton(0);
  EXPECT_EQ(Choice("hair"), 1);
  EXPECT_EQ(Shown("hair"), "art/s1.svg");
  EXPECT_EQ(Choice("shoes"), 2);
  EXPECT_EQ(Choice("clips"), 2);
  EXPECT_EQ(Shown("clips"), "art/s2.svg");
  EXPECT_EQ(rt.log().Texts(LogLevel::Error), std::vector<std::string>{});
}

TEST_F(PlannerTest, ApplyingOutsideTheListLogsTheErrorAndChangesNothing) {
  WriteSaved({Look({{"hair", 1}}, 0), Look({{"top", 2}}, 1), Look({{"ear", 1}}, 2)});
  Load();
  Wear({{"nec", 2}});
  const int clicks = Clicks();
  for (int index : {5, 3, -1}) {
    rt.log().Clear();
    Doll().ApplyOutfit(index);
    EXPECT_EQ(
        rt.log().Texts(LogLevel::Error),
        std::vector<std::string>{"Invalid index for applying outfit: " + std::to_string(index)});
  }
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(Choice("nec"), 2);
  EXPECT_EQ(Choice("hair"), 0);
  EXPECT_EQ(Choice("top"), 0);
}

// The reset keeps the skin on, so it keeps its choice: the saved look is the look on screen.
TEST_F(PlannerTest, ALookSavedAfterAResetBringsBackTheSkinThatWasSeen) {
  Load();
  Wear({{"skin", 2}, {"hair", 1}});
  Doll().ResetAllClothes();
  EXPECT_EQ(Shown("skin"), "art/s2.svg");
  Doll().CreateNewOutfit();
  ASSERT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Saved()[0].skinIndex, 2);
  Wear({{"skin", 1}});
  TapButton(0);
  EXPECT_EQ(Shown("skin"), "art/s2.svg");
  EXPECT_EQ(Choice("skin"), 2);
}
