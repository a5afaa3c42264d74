#pragma once
// Changes scene behind a particle burst shared by every transition of the game, and asks the
// ad service for an interstitial on the way.

#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Timing.h"

class SceneTransition : public Component {
 public:
  std::string nextSceneName;
  float particleDuration = 2.0f;       // seconds the first burst plays before the load
  Vector3 particlePosition{0, 0, 46};  // world position of the burst

  // Made by the first transition that starts and kept across scene loads.
  inline static Ref<GameObject> burstObject;
  inline static Ref<ParticleSystem> burstParticles;

  void OnStart() override;
  void TriggerTransition();

 private:
  Routine LoadNextScene();
  void PlayBurst();
};
