#pragma once
// The crown total (kept in the stored settings) and the rating tally of the look being judged
// (kept in memory only) of a dress-up scene.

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

  static constexpr const char* kCrownsKey = "crowns";
};
