#pragma once
// The rate-the-game prompt: counts rating opportunities, shows itself on every third one and
// stops for good once the player accepts. One copy lives across scene loads.

#include <string>

#include "platform/Engine.h"

class RateGame : public Component {
 public:
  inline static Ref<RateGame> Instance;

  // Must sit on this object or below it, so it survives scene loads with the prompt.
  Ref<GameObject> ratePopup;
  int rateCount = 0;
  int rateThreshold = 3;
  bool hasRated = false;

  void OnCreate() override;
  void OnStart() override;

  void CheckRate();
  void ShowRatePopup();
  void AcceptRate();
  void DeclineRate();
  void HideRatePopup();

  static constexpr const char* kRateCountKey = "RateCount";
  static constexpr const char* kHasRatedKey = "HasRated";
  static constexpr const char* kStoreHostKey = "store.webHost";
};
