/*
 * Decides when to ask for a rating, from a count and a flag kept in the stored settings. OnStart
 * loads both, CheckRate advances the count and opens the popup, and AcceptRate or DeclineRate
 * closes it again.
 */
#include "Scripts/RateGame.h"

#include "platform/Animation.h"

REGISTER_COMPONENT(RateGame) {
  b.Field("ratePopup", &RateGame::ratePopup)
      .Method("CheckRate", &RateGame::CheckRate)
      .Method("ShowRatePopup", &RateGame::ShowRatePopup)
      .Method("AcceptRate", &RateGame::AcceptRate)
      .Method("DeclineRate", &RateGame::DeclineRate)
      .Method("HideRatePopup", &RateGame::HideRatePopup);
}

void RateGame::OnCreate() {
  // A second copy, such as one from a reloaded scene, removes itself and leaves Instance with the
  // first.
  if (Instance && Instance.get() != this) {
    engine().Destroy(&gameObject());
    return;
  }
  Instance = this;
  engine().KeepAcrossLoads(&gameObject());
}

void RateGame::OnStart() {
  IStoredSettings& settings = engine().settings();
  rateCount = settings.GetInt(kRateCountKey, 0);
  hasRated = settings.GetInt(kHasRatedKey, 0) == 1;
}

void RateGame::CheckRate() {
  if (hasRated) return;
  IStoredSettings& settings = engine().settings();
  ++rateCount;
  settings.SetInt(kRateCountKey, rateCount);
  // With a threshold of 3, two calls only store 1 and 2; the third stores 0 and opens the popup,
  // so a declined prompt returns after three more calls.
  if (rateCount >= rateThreshold) {
    rateCount = 0;
    settings.SetInt(kRateCountKey, 0);
    ShowRatePopup();
  }
}

void RateGame::ShowRatePopup() {
  ratePopup->SetActive(true);
}

void RateGame::AcceptRate() {
  const std::string host = engine().config().GetString(kStoreHostKey, "");
  if (host.empty()) {
    engine().log().Warning(std::string("No store page to open: ") + kStoreHostKey +
                           " is not configured");
  } else {
    engine().device().OpenUrl("https://" + host +
                              "/store/apps/details?id=" + engine().device().ApplicationId());
  }
  // The stored flag silences CheckRate in later runs, the field in this one.
  engine().settings().SetInt(kHasRatedKey, 1);
  hasRated = true;
  ratePopup->SetActive(false);
}

void RateGame::DeclineRate() {
  ratePopup->GetComponent<Animator>()->SetTrigger("FadeOut");
  // The popup stays active for 0.4 seconds so that its fade can be seen before it is switched off.
  CallLater("HideRatePopup", 0.4f);
}

void RateGame::HideRatePopup() {
  ratePopup->SetActive(false);
}
