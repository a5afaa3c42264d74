/*
 * Creates the particle burst ahead of time and replays it on demand, so a scene change can move
 * and restart one kept object instead of creating another.
 */
#include "Scripts/SceneBurst.h"

namespace scene_burst {

GameObject* MakeKept(Engine& engine, Vector3 position, const std::string& owner) {
  constexpr const char* kTemplate = "ParticlePrefab";
  GameObject* burstTemplate = engine.LoadTemplate(kTemplate);
  if (!burstTemplate) {
    engine.log().Error(owner + ": no template " + kTemplate);
    return nullptr;
  }
  GameObject* burst = engine.Instantiate(*burstTemplate, position, Quaternion{});
  if (auto* particles = burst->GetComponent<ParticleSystem>()) particles->Stop();
  engine.KeepAcrossLoads(burst);
  return burst;
}

void PlayAt(GameObject* object, ParticleSystem* particles, Vector3 position) {
  // Moved before playing, so new particles start at the new place; either pointer may be null and
  // is then skipped.
  if (object) object->SetPosition(position);
  if (particles) particles->Play();
}

}  // namespace scene_burst
