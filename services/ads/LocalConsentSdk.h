#pragma once
// The consent step of the primary network: asks the player once, on first run, whether ads may
// be chosen with their data, and keeps the answer in the stored settings.
//
// Configuration (all optional): ads.fake.consentThrows (the update request throws),
// ads.fake.consentUpdateFails, ads.fake.consentFormFails (the callbacks carry an error),
// ads.fake.consentDeniesAds (ad requests are never allowed), ads.fake.consentAnswer ("accept" or
// "decline": answer without showing the dialog), ads.fake.responseSeconds (callback delay).

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdk/PrimaryAds.h"
#include "services/ads/AdCallLog.h"

class AdEventQueue;

struct ConsentBehaviour {
  bool throwOnRequest = false;
  bool failUpdate = false;
  bool failForm = false;
  bool deniesAds = false;
  std::string autoAnswer;  // "", "accept" or "decline"
  float responseSeconds = 0.1f;
  static ConsentBehaviour FromConfig(const IConfig& config);
};

class LocalConsentSdk : public IConsentSdk {
 public:
  // Stored-settings key of the player's answer: 1 accepted, 0 declined.
  static constexpr const char* kChoiceKey = "AdConsentChoice";

  LocalConsentSdk(Engine& engine, AdEventQueue& queue, ConsentBehaviour behaviour);

  void UpdateConsentInfo(const ConsentRequestParameters& parameters, Callback done) override;
  void LoadAndShowConsentFormIfRequired(Callback dismissed) override;
  bool CanRequestAds() const override;

  // The dialog while it waits for an answer.
  GameObject* dialog() const { return dialog_.get(); }

  ConsentBehaviour behaviour;
  AdCallLog log;

 private:
  void Answer(bool accepted);

  Engine& engine_;
  AdEventQueue& queue_;
  Ref<GameObject> dialog_;
  std::vector<Callback> waiting_;  // form callbacks waiting for the player's answer
};
