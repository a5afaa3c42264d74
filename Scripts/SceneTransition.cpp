/*
 * Runs a scene change as a timed routine: prepare the next scene, play the burst, load, then play
 * the burst again. The burst is held in static references, so transitions in later scenes reuse
 * the object that OnStart made earlier.
 */
#include "Scripts/SceneTransition.h"

#include "Scripts/AdService.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "Scripts/SceneBurst.h"

namespace {

constexpr float kAfterLoadSeconds = 1.0f;
constexpr float kSecondBurstSeconds = 3.0f;

}  // namespace

void SceneTransition::OnStart() {
  if (burstParticles && burstObject) return;
  GameObject* burst = scene_burst::MakeKept(engine(), particlePosition, "SceneTransition");
  if (!burst) return;
  burstObject = burst;
  burstParticles = burst->GetComponent<ParticleSystem>();
}

void SceneTransition::TriggerTransition() {
  engine().BeginSceneChange();
  StartRoutine(LoadNextScene());
  // Requested after the routine has been started, and skipped without an ad service, so the scene
  // change does not depend on an ad.
  if (AdService::instance) AdService::instance->ShowInterstitialAd();
}

void SceneTransition::PlayBurst() {
  scene_burst::PlayAt(burstObject.get(), burstParticles.get(), particlePosition);
}

Routine SceneTransition::LoadNextScene() {
  engine().PrepareScene(nextSceneName);
  PlayBurst();
  // With the default duration of 2 seconds, the load comes at about 2 seconds, the second burst at
  // 3 and its stop at 6.
  co_await WaitForSeconds{particleDuration};
  engine().LoadScene(nextSceneName);
  co_await WaitForSeconds{kAfterLoadSeconds};
  // From here on only where the scene data keeps this component across the load.
  PlayBurst();
  co_await WaitForSeconds{kSecondBurstSeconds};
  // The burst outlives the scene, so it is stopped here explicitly.
  if (burstParticles) burstParticles->Stop();
}

REGISTER_COMPONENT(SceneTransition) {
  b.Field("nextSceneName", &SceneTransition::nextSceneName)
      .Field("particleDuration", &SceneTransition::particleDuration)
      .Field("particlePosition", &SceneTransition::particlePosition)
      .Method("TriggerTransition", &SceneTransition::TriggerTransition);
}
