#pragma once
// The crown total (kept in the stored settings) and the rating tally of the look being judged
// (kept in memory only) of a dress-up scene.

#include <limits>

#include "platform/Engine.h"

class crownCount : public Component {
 public:
  // The copy created last; each dress-up scene brings its own.
  inline static Ref<crownCount> instance;

  Ref<Text> crownText;
  int currentCrowns = 1;
  int rateAmount = 0;
  Ref<Text> rateAmountText;

  void OnCreate() override;
  void OnStart() override;

  void PlusOneCrown();
  void ResetRateAmount();
  void OpenLeaderbord();
  // One more point of the rating tally; the rating shows the new tally when it is done.
  void AddRatePoint();

  // Counters stop at the largest int instead of wrapping around to a negative total.
  static int OneMore(int value) {
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
  }

  static constexpr const char* kCrownsKey = "crowns";
};
