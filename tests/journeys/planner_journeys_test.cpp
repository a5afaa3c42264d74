// The planner as a player meets it in the real game: a look saved once however often it is
// saved, its button brought into view and lit, and a deletion that Undo takes back.

#include <gtest/gtest.h>

#include <vector>

#include "Journey.h"

namespace {

// On the 1080 x 1920 screen, in top-left pixels.
constexpr Box kColumnLowerThird{895, 960, 1065, 1110};  // where the column's last look stands
constexpr Box kColumnMiddle{895, 655, 1065, 810};
constexpr Box kUndoNote{190, 875, 890, 1005};

int Area(Box b) {
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

std::vector<std::pair<int, int>> HairAndTop(const std::vector<save::OutfitData>& looks) {
  std::vector<std::pair<int, int>> out;
  for (const save::OutfitData& look : looks) out.emplace_back(look.hairIndex, look.topIndex);
  return out;
}

}  // namespace

TEST(PlannerJourney, SixLooksOneDoubleTapALookFoundAgainAndADeletionTakenBack) {
  Journey j("26-planner-feedback");
  j.WriteSettings({{"ads", 1}});
  j.Play("26-planner-feedback");

  // Six taps of "Save look" on six looks and one hurried extra tap: six looks. The fourth was
  // deleted, put back by Undo, and deleted again once the offer was over.
  const std::vector<save::OutfitData> looks = j.Outfits();
  EXPECT_EQ(HairAndTop(looks),
            (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 0}, {5, 1}, {5, 2}}));
  std::vector<int> indexes;
  for (const save::OutfitData& look : looks) indexes.push_back(look.outfitIndex);
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 4, 5}))
      << "each look kept the index it was made with";

  const Picture six = j.Shot("01-six-looks"), later = j.Shot("02-highlight-over"),
                found = j.Shot("03-found-again"), deleted = j.Shot("04-deleted-undo"),
                undone = j.Shot("05-undone"), over = j.Shot("06-undo-over");
  // The sixth look, saved below the column's fold, is scrolled into view and lit for a moment
  // (the ring is gone two seconds later; nothing else in the column moved).
  EXPECT_GT(ChangedPixels(six, later, kColumnLowerThird), Area(kColumnLowerThird) / 8);
  EXPECT_LT(ChangedPixels(six, later, kColumnMiddle), Area(kColumnMiddle) / 50);
  // The fifth look saved again is not saved twice: its own button lights up.
  EXPECT_GT(ChangedPixels(later, found, kColumnMiddle), Area(kColumnMiddle) / 8);
  EXPECT_LT(ChangedPixels(later, found, kColumnLowerThird), Area(kColumnLowerThird) / 50);
  // "Look deleted" with "Undo" shows after the deletion, and neither after Undo nor 4 s later.
  EXPECT_GT(ChangedPixels(found, deleted, kUndoNote), Area(kUndoNote) / 3);
  EXPECT_LT(ChangedPixels(found, undone, kUndoNote), Area(kUndoNote) / 50);
  EXPECT_LT(ChangedPixels(found, over, kUndoNote), Area(kUndoNote) / 50);
}
