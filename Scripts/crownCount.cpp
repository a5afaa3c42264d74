/*
 * Keeps two counters with different lifetimes. The crown total is read from the stored settings at
 * start and written back with every crown won, while the rating tally starts over through
 * ResetRateAmount and is never stored.
 */
#include "Scripts/crownCount.h"

#include <string>

#include "Scripts/LeaderboardManager.h"

REGISTER_COMPONENT(crownCount) {
  b.Field("crownText", &crownCount::crownText)
      .Field("currentCrowns", &crownCount::currentCrowns)
      .Field("rateAmount", &crownCount::rateAmount)
      .Field("rateAmountText", &crownCount::rateAmountText)
      .Method("PlusOneCrown", &crownCount::PlusOneCrown)
      .Method("ResetRateAmount", &crownCount::ResetRateAmount)
      .Method("OpenLeaderbord", &crownCount::OpenLeaderbord);
}

void crownCount::OnCreate() {
  instance = this;
}

void crownCount::OnStart() {
  IStoredSettings& settings = engine().settings();
  // A stored total replaces the component's own value; without one, that value is stored as the
  // starting total.
  if (settings.HasKey(kCrownsKey))
    currentCrowns = settings.GetInt(kCrownsKey, currentCrowns);
  else
    settings.SetInt(kCrownsKey, currentCrowns);
  crownText->text = std::to_string(currentCrowns);
}

void crownCount::PlusOneCrown() {
  currentCrowns = OneMore(currentCrowns);
  crownText->text = std::to_string(currentCrowns);
  IStoredSettings& settings = engine().settings();
  settings.SetInt(kCrownsKey, currentCrowns);
  // A crown is the player's reward: it must survive a crash right after the battle.
  settings.Save();
}

void crownCount::ResetRateAmount() {
  rateAmount = 0;
  rateAmountText->text = "0";
}

// Leaves the text alone; RateLook writes it once after adding its points.
void crownCount::AddRatePoint() {
  rateAmount = OneMore(rateAmount);
}

void crownCount::OpenLeaderbord() {
  // Reports the total in memory, which PlusOneCrown keeps equal to the stored one.
  LeaderboardManager::instance->ReportScore(static_cast<int64_t>(currentCrowns));
  LeaderboardManager::instance->ShowLeaderboardUI();
}
