#include "SceneTransition.h"

#include "AdService.h"
#include "platform/Engine.h"
#include "platform/Reflection.h"

namespace {

constexpr const char* kBurstTemplate = "ParticlePrefab";
constexpr float kAfterLoadSeconds = 1.0f;
constexpr float kSecondBurstSeconds = 3.0f;

}  // namespace

void SceneTransition::OnStart() {
  if (burstParticles && burstObject) return;
  GameObject* burstTemplate = engine().LoadTemplate(kBurstTemplate);
  if (!burstTemplate) {
    engine().log().Error(std::string("SceneTransition: no template ") + kBurstTemplate);
    return;
  }
  GameObject* burst = engine().Instantiate(*burstTemplate, particlePosition, Quaternion{});
  burstObject = burst;
  burstParticles = burst->GetComponent<ParticleSystem>();
  if (burstParticles) burstParticles->Stop();
  engine().KeepAcrossLoads(burst);
}

void SceneTransition::TriggerTransition() {
  StartRoutine(LoadNextScene());
  if (AdService::instance) AdService::instance->ShowInterstitialAd();
}

void SceneTransition::PlayBurst() {
  if (burstObject) burstObject->SetPosition(particlePosition);
  if (burstParticles) burstParticles->Play();
}

Routine SceneTransition::LoadNextScene() {
  PlayBurst();
  co_await WaitForSeconds{particleDuration};
  engine().LoadScene(nextSceneName);
  co_await WaitForSeconds{kAfterLoadSeconds};
  // From here on only where the scene data keeps this component across the load.
  PlayBurst();
  co_await WaitForSeconds{kSecondBurstSeconds};
  if (burstParticles) burstParticles->Stop();
}

REGISTER_COMPONENT(SceneTransition) {
  b.Field("nextSceneName", &SceneTransition::nextSceneName)
      .Field("particleDuration", &SceneTransition::particleDuration)
      .Field("particlePosition", &SceneTransition::particlePosition)
      .Method("TriggerTransition", &SceneTransition::TriggerTransition);
}
