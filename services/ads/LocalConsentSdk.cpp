/*
 * Plays the consent flow: calls are logged and their callbacks go out through the shared event
 * queue, while the form takes its answer from the stored settings, the configuration or the
 * player's tap. Form callbacks gather in waiting_ until Answer stores the choice and releases them
 * together. CanRequestAds reads that stored choice, not the dialog's state.
 */
#include "services/ads/LocalConsentSdk.h"

#include <stdexcept>
#include <utility>

#include "services/ads/AdEventQueue.h"
#include "services/ads/FakeAdRanges.h"
#include "services/ads/AdViews.h"

ConsentBehaviour ConsentBehaviour::FromConfig(const IConfig& config) {
  ConsentBehaviour b;
  b.throwOnRequest = config.GetBool("ads.fake.consentThrows", false);
  b.failUpdate = config.GetBool("ads.fake.consentUpdateFails", false);
  b.failForm = config.GetBool("ads.fake.consentFormFails", false);
  b.deniesAds = config.GetBool("ads.fake.consentDeniesAds", false);
  b.autoAnswer = config.GetString("ads.fake.consentAnswer", "");
  b.responseSeconds = static_cast<float>(
      config.GetNumber("ads.fake.responseSeconds", b.responseSeconds, kFakeAdSeconds));
  return b;
}

LocalConsentSdk::LocalConsentSdk(Engine& engine, AdEventQueue& queue, ConsentBehaviour b)
    : behaviour(std::move(b)), engine_(engine), queue_(queue) {}

void LocalConsentSdk::UpdateConsentInfo(const ConsentRequestParameters& parameters, Callback done) {
  log.Record(engine_.time(), std::string("UpdateConsentInfo underAge=") +
                                 (parameters.underAgeOfConsent ? "true" : "false"));
  // This leaves the call directly and done is not called, whereas failUpdate reports its error
  // through the callback.
  if (behaviour.throwOnRequest) throw std::runtime_error("consent service unreachable");
  std::optional<ConsentError> error;
  if (behaviour.failUpdate) error = ConsentError{2, "consent information could not be updated"};
  queue_.Post(behaviour.responseSeconds, [done = std::move(done), error] { done(error); });
}

void LocalConsentSdk::LoadAndShowConsentFormIfRequired(Callback dismissed) {
  log.Record(engine_.time(), "LoadAndShowConsentFormIfRequired");
  // Tested before the stored choice, so a forced failure shows even after the player has answered.
  if (behaviour.failForm) {
    ConsentError error{3, "consent form could not be loaded"};
    queue_.Post(behaviour.responseSeconds,
                [dismissed = std::move(dismissed), error] { dismissed(error); });
    return;
  }
  // Either answer counts: a stored 0 (declined) has the key too, so the question is not repeated.
  if (engine_.settings().HasKey(kChoiceKey)) {
    queue_.Post(behaviour.responseSeconds,
                [dismissed = std::move(dismissed)] { dismissed(std::nullopt); });
    return;
  }
  // Must come before the automatic answer, because Answer returns at once when nothing is waiting.
  waiting_.push_back(std::move(dismissed));
  if (behaviour.autoAnswer == "accept" || behaviour.autoAnswer == "decline") {
    Answer(behaviour.autoAnswer == "accept");
    return;
  }
  // A call made while the dialog is up just adds its callback; one answer serves them all.
  if (dialog_) return;
  engine_.log().Info("Consent dialog shown");
  GameObject* dialog =
      ad_views::BuildConsentDialog(engine_, [this](bool accepted) { Answer(accepted); });
  dialog_ = dialog;
  // The question must be answered: the back key does not dismiss it.
  engine_.back().Hold(*dialog);
}

void LocalConsentSdk::Answer(bool accepted) {
  if (waiting_.empty()) return;  // a second tap before the dialog went away
  log.Record(engine_.time(), std::string("Answer ") + (accepted ? "accept" : "decline"));
  engine_.log().Info(accepted ? "Consent accepted" : "Consent declined");
  // Stored before the callbacks are posted, so a caller that checks CanRequestAds on dismissal
  // sees the new answer.
  engine_.settings().SetInt(kChoiceKey, accepted ? 1 : 0);
  if (GameObject* shown = dialog_.get()) engine_.Destroy(shown);
  dialog_ = nullptr;
  for (Callback& dismissed : waiting_)
    queue_.Post(0, [dismissed = std::move(dismissed)] { dismissed(std::nullopt); });
  waiting_.clear();
}

bool LocalConsentSdk::CanRequestAds() const {
  // No answer yet reads as 0, the same as declined.
  return !behaviour.deniesAds && engine_.settings().GetInt(kChoiceKey, 0) == 1;
}
