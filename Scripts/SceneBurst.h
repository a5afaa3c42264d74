#pragma once
// The particle burst played around scene changes: a stopped copy of the "ParticlePrefab"
// template, kept across scene loads.

#include <string>

#include "platform/Engine.h"

namespace scene_burst {

// Makes the burst at `position`; null, with an error line naming `owner`, when the template is
// missing. Its particle system (if any) is stopped.
GameObject* MakeKept(Engine& engine, Vector3 position, const std::string& owner);

// Moves the burst to `position` and plays it from the start.
void PlayAt(GameObject* object, ParticleSystem* particles, Vector3 position);

}  // namespace scene_burst
