// Rating a look: one point per worn category into the crown counter's tally.

#include <string>
#include <utility>
#include <vector>

#include "Scripts/Couple.h"
#include "Scripts/Liora.h"
#include "WardrobeTest.h"
#include "Scripts/crownCount.h"

namespace {

// Gives access to the crown counter and the text it displays. No SetUp loads a scene here, so a
// test calls Load before it uses counter() or Shown().
class Rating : public WardrobeTest {
 protected:
  crownCount& counter() { return *crownCount::instance; }
  std::string Shown() { return counter().rateAmountText->text; }
};

TEST_F(Rating, LioraEarnsAPointPerRatedCategoryWithTopDressAndSkirtAsOne) {
  struct Case {
    const char* label;
    std::vector<std::string_view> worn;
    int points;
  };
  // Everything gives 8: hair, clips, crown, ear, jacket, nec and shoes make seven, and dress, top
  // and skirt share the eighth.
  const std::vector<Case> cases = {
      {"base state", {}, 0},
      {"top and skirt", {"top", "skirt"}, 1},
      {"dress alone", {"dress"}, 1},
      {"top, dress and skirt", {"top", "dress", "skirt"}, 1},
      {"unrated categories", {"fire", "jacketUnder", "vest", "skin", "bg"}, 0},
      {"hair, clips, crown", {"hair", "clips", "crown"}, 3},
      {"ear, jacket, nec, shoes", {"ear", "jacket", "nec", "shoes"}, 4},
      {"everything",
       {"hair", "clips", "crown", "dress", "top", "skirt", "ear", "fire", "jacket", "jacketUnder",
        "nec", "shoes", "skin", "vest", "bg"},
       8},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.label);
    Load("liora.json", "Liora");
    Liora& liora = Get<Liora>();
    // Writes the choice directly because the change operations would take off the top when the
    // dress goes on, and the shared point needs them worn together.
    for (std::string_view name : test.worn) CategoryNamed(liora, name).choice = 1;
    counter().rateAmount = 5;  // the tally may already hold points
    Call(liora, "CalculateLiora");
    // Starting from 5 shows that the rating adds to the tally instead of replacing it.
    EXPECT_EQ(counter().rateAmount, 5 + test.points);
    EXPECT_EQ(Shown(), std::to_string(5 + test.points));
  }
}

TEST_F(Rating, CoupleEarnsAPointPerWornCategoryButTheBackground) {
  struct Case {
    const char* label;
    std::vector<std::string_view> worn;
    int points;
  };
  const std::vector<Case> cases = {
      {"base state", {}, 0},
      {"background only", {"bg"}, 0},
      {"dress, tie, vest, jacket", {"dress", "tieM", "vestM", "jacketM"}, 4},
      {"girl only", {"hair", "crown", "dress", "ear", "nec", "shoes"}, 6},
      {"everything",
       {"hair", "crown", "dress", "ear", "nec", "shoes", "bg", "topM", "pantsM", "shoesM", "beltM",
        "tieM", "vestM", "jacketM", "hairM"},
       14},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.label);
    Load("couple.json", "Couple");
    Couple& couple = Get<Couple>();
    // Index 2 shows that a worn category earns one point whatever its index: the full look gives
    // 14 for its fourteen rated categories, not 28.
    for (std::string_view name : test.worn) CategoryNamed(couple, name).choice = 2;
    Call(couple, "CalculateCouple");
    EXPECT_EQ(counter().rateAmount, test.points);
    EXPECT_EQ(Shown(), std::to_string(test.points));
  }
}

TEST_F(Rating, RatingTheSameLookTwiceAddsItsPointsTwice) {
  Load("liora.json", "Liora");
  Liora& liora = Get<Liora>();
  liora.Change(Liora::Part::Hair, 1);
  liora.Change(Liora::Part::Dress, 2);
  liora.CalculateLiora();
  liora.CalculateLiora();
  // Hair and dress earn one point each, so one rating gives 2 and the second brings it to 4. The
  // dress's index of 2 does not count double.
  EXPECT_EQ(counter().rateAmount, 4);
  EXPECT_EQ(Shown(), "4");
}

}  // namespace
