// A save file with a hundred thousand looks: only the buttons in view exist, and scrolling,
// tapping, deleting and saving behave as with one button per look.

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "PlannerTest.h"
#include "Scripts/generated/OutfitData.h"

namespace {

constexpr int kManyLooks = 100000;
// The fixture's list: buttons 200 high, 10 apart and 10 from the ends, in a 1800 high view.
constexpr float kPadding = 10, kButtonHeight = 200, kStride = 210, kViewHeight = 1800;

// Look number n wears the base-3 digits of n in these categories (each has three items), so a
// worn look tells which saved look it came from.
constexpr std::array<std::string_view, 13> kDigitCategories = {
    "clips",  "crown",       "dress", "top",   "skirt", "ear", "fire",
    "jacket", "jacketUnder", "nec",   "shoes", "skin",  "vest"};

Liora::OutfitData NumberedLook(int number, int outfitIndex) {
  Liora::OutfitData look;
  for (std::string_view category : kDigitCategories) {
    const std::string field = std::string(category) + "Index";
    for (size_t i = 0; i < save::kOutfitFieldCount; ++i)
      if (save::kOutfitFieldNames[i] == field) look.*save::kOutfitFields[i] = number % 3;
    number /= 3;
  }
  look.outfitIndex = outfitIndex;
  return look;
}

std::vector<Liora::OutfitData> ManyLooks() {
  std::vector<Liora::OutfitData> looks;
  looks.reserve(kManyLooks);
  for (int n = 0; n < kManyLooks; ++n) looks.push_back(NumberedLook(n, n));
  return looks;
}

class ManyLooksTest : public PlannerTest {
 protected:
  void LoadMany() {
    WriteSaved(ManyLooks());
    Load();
    ASSERT_EQ(Doll().outfits.size(), static_cast<size_t>(kManyLooks));
  }

  GameObject& View() { return *Container().parent(); }
  ScrollList& Scroll() { return *View().GetComponent<ScrollList>(); }

  void ScrollTo(float offset) {
    Scroll().scrollOffset = offset;
    rt.Step();
    rt.Step();  // the buttons bound in the first step are laid out
  }

  // The look the doll wears, from the digits of its choices.
  int WornNumber() {
    int number = 0, weight = 1;
    for (std::string_view category : kDigitCategories) {
      number += Choice(category) * weight;
      weight *= 3;
    }
    return number;
  }

  // The list position a button stands at, from where the layout put it.
  int PositionOf(const GameObject& button) {
    const float top = Container().size().y / 2;
    const float centre = button.localPosition().y;
    return static_cast<int>(std::lround((top - kPadding - kButtonHeight / 2 - centre) / kStride));
  }

  // The buttons wholly inside the view, where a player can tap them.
  std::vector<GameObject*> ButtonsInView() {
    const float middle = rt.ScreenPointOf(View()).y;
    std::vector<GameObject*> seen;
    for (GameObject* button : Buttons())
      if (std::abs(rt.ScreenPointOf(*button).y - middle) <= (kViewHeight - kButtonHeight) / 2)
        seen.push_back(button);
    return seen;
  }

  // Taps every button in view: each puts on the look of its place in the list, and its
  // picture shows that look. Returns the positions in view.
  std::vector<int> ExpectButtonsInViewShow(const std::function<int(int)>& lookAtPosition) {
    std::vector<int> positions;
    for (GameObject* button : ButtonsInView()) {
      const int position = PositionOf(*button);
      positions.push_back(position);
      const int look = lookAtPosition(position);
      GameObject* picture = button->FindChild("Look");
      EXPECT_NE(picture, nullptr) << position;
      if (picture) {
        EXPECT_EQ(picture->FindChild("Clips")->GetComponent<SpriteRenderer>()->sprite.path(),
                  "art/s" + std::to_string(look % 3) + ".svg")
            << position;
      }
      Doll().ResetAllClothes();
      rt.TapObject(*button);
      EXPECT_EQ(WornNumber(), look) << "the button at position " << position;
    }
    return positions;
  }
};

int Same(int position) {
  return position;
}

}  // namespace

TEST_F(ManyLooksTest, OpeningMakesOnlyTheButtonsInViewAndTheListKeepsItsWholeLength) {
  LoadMany();
  rt.Step();
  const size_t made = Buttons().size();
  EXPECT_GE(made, 9u) << "the view shows parts of nine buttons";
  EXPECT_LE(made, 16u) << "and a few more are kept ready beyond its ends";
  EXPECT_NEAR(Scroll().MaxOffset(), kPadding * 2 + kManyLooks * kStride - 10 - kViewHeight, 4);

  const std::vector<int> seen = ExpectButtonsInViewShow(Same);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.size(), 8u) << "eight whole buttons fit the view";
  EXPECT_EQ(rt.log().Texts(LogLevel::Error), std::vector<std::string>{});
}

TEST_F(ManyLooksTest, ScrollingRebindsTheSameButtonsToTheLooksComingIntoView) {
  LoadMany();
  rt.Step();
  const size_t made = Buttons().size();

  // A finger drags the list up by five buttons' worth.
  const Vector2 start = rt.ScreenPointOf(View());
  rt.TouchBegin(start);
  rt.Step();
  for (int step = 1; step <= 10; ++step) {
    rt.TouchMove({start.x, start.y + 5 * kStride * static_cast<float>(step) / 10});
    rt.Step();
  }
  rt.TouchEnd({start.x, start.y + 5 * kStride});
  rt.Step();
  rt.Step();
  EXPECT_NEAR(Scroll().scrollOffset, 5 * kStride, 1);
  EXPECT_EQ(Buttons().size(), made) << "the buttons are reused, not made again";
  EXPECT_EQ(ExpectButtonsInViewShow(Same).front(), 5);

  // Far down the list, and at its very end.
  ScrollTo(kPadding + 54321 * kStride);
  EXPECT_EQ(ExpectButtonsInViewShow(Same).front(), 54321);
  EXPECT_EQ(Buttons().size(), made);
  ScrollTo(Scroll().MaxOffset());
  EXPECT_EQ(ExpectButtonsInViewShow(Same).back(), kManyLooks - 1);
  EXPECT_EQ(Buttons().size(), made);

  // And back to the top.
  ScrollTo(0);
  EXPECT_EQ(ExpectButtonsInViewShow(Same).front(), 0);
}

TEST_F(ManyLooksTest, DeletingAndSavingFarDownTheListKeepTheFileAndTheButtonsInStep) {
  LoadMany();
  constexpr int kTop = 50000, kDeleted = kTop + 2;
  ScrollTo(kPadding + kTop * kStride);

  GameObject* doomed = nullptr;
  for (GameObject* button : ButtonsInView())
    if (PositionOf(*button) == kDeleted) doomed = button;
  ASSERT_NE(doomed, nullptr);
  rt.TapObject(*doomed->FindChild("DeleteButton"));
  rt.Step();

  const std::vector<Liora::OutfitData> saved = Saved();
  ASSERT_EQ(saved.size(), static_cast<size_t>(kManyLooks - 1));
  EXPECT_EQ(saved[kDeleted - 1], NumberedLook(kDeleted - 1, kDeleted - 1));
  EXPECT_EQ(saved[kDeleted], NumberedLook(kDeleted + 1, kDeleted + 1));
  EXPECT_EQ(Doll().outfits, saved);
  // The looks after the deleted one moved up a place; the buttons followed them.
  const auto afterDeletion = [](int position) {
    return position < kDeleted ? position : position + 1;
  };
  EXPECT_EQ(ExpectButtonsInViewShow(afterDeletion).front(), kTop);

  // A new look goes to the end of the list, where scrolling finds its button.
  Doll().ResetAllClothes();
  Wear({{"clips", 1}, {"vest", 2}});
  const int newLook = WornNumber();
  Doll().CreateNewOutfit();
  ASSERT_EQ(Saved().size(), static_cast<size_t>(kManyLooks));
  EXPECT_EQ(Saved().back().outfitIndex, kManyLooks - 1);
  ScrollTo(Scroll().MaxOffset());
  const auto withNewAtEnd = [&](int position) {
    return position == kManyLooks - 1 ? newLook : afterDeletion(position);
  };
  EXPECT_EQ(ExpectButtonsInViewShow(withNewAtEnd).back(), kManyLooks - 1);
  EXPECT_EQ(rt.log().Texts(LogLevel::Error), std::vector<std::string>{});
}
