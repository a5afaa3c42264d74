#pragma once
// What the fashion battle needs of a scene's wardrobe, whichever dolls it dresses: its item
// lists, the rating of the look, the random changes that turn a copy into the competitor, and
// the reset of the clothes for a new try.

class BattleWardrobe {
 public:
  virtual void LoadAllItems() = 0;
  // Adds the worn look's points to the crown counter's tally.
  virtual void RateLook() = 0;
  // Run on the battle's copy of the doll: marks it and changes it at random.
  virtual void DressAsCompetitor() = 0;
  virtual void ResetAllClothes() = 0;

  // The battle's copy leaves what belongs to the doll on the screen (the planner, its save
  // file, the scene's button container) alone.
  void MarkAsCompetitor() { isCompetitor_ = true; }
  bool IsCompetitor() const { return isCompetitor_; }

 protected:
  BattleWardrobe() = default;
  BattleWardrobe(const BattleWardrobe&) = default;
  BattleWardrobe& operator=(const BattleWardrobe&) = default;
  ~BattleWardrobe() = default;

 private:
  bool isCompetitor_ = false;
};
