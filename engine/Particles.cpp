/*
 * Emits and moves short-lived particles. Play restarts the clock and fires the burst; Simulate
 * advances the particles by a time step, drops the expired ones and emits more while playing; Emit
 * draws the random properties. Stop ends emission but lets live particles run out, while Clear
 * removes them at once.
 */
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Particles.h"

void ParticleSystem::OnCreate() {
  // Each system gets its own deterministic stream, apart from the game's random numbers.
  rng_.seed(static_cast<unsigned>(std::hash<std::string>{}(gameObject().Path())) | 1u);
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  ++playCount_;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  std::uniform_real_distribution<float> unit(0, 1);
  Vector3 origin = gameObject().position();
  Vector3 scale = gameObject().lossyScale();
  // The larger scale axis applies to both speed and size; the absolute values keep them from
  // turning negative on a mirrored object.
  float k = std::max(std::abs(scale.x), std::abs(scale.y));
  for (int i = 0; i < count; ++i) {
    float angle = unit(rng_) * 6.2831853f;
    // Between 40% and 100% of the set speed: with speed 10 and scale 1, from 4 to 10.
    float v = speed * (0.4f + 0.6f * unit(rng_)) * k;
    float t = unit(rng_);
    Particle p;
    p.position = origin;
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v, 0};
    p.lifetime = lifetime * (0.6f + 0.4f * unit(rng_));
    p.size = size * (0.6f + 0.4f * unit(rng_)) * k;
    p.spin = (unit(rng_) - 0.5f) * 360;
    // One `t` for the four channels keeps the colour on the straight blend from colorA to colorB.
    p.color = {colorA.r + (colorB.r - colorA.r) * t, colorA.g + (colorB.g - colorA.g) * t,
               colorA.b + (colorB.b - colorA.b) * t, colorA.a + (colorB.a - colorA.a) * t};
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before new ones are emitted, so a new particle starts to age in the next
  // step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  time_ += dt;
  if (rate > 0) {
    // Carries the fraction of a particle over to the next step: at rate 10 and dt 0.25 the debt is
    // 2.5, so 2 are emitted and 0.5 stays, and the next step emits 3.
    emitDebt_ += rate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (time_ >= duration) {
    if (looping) {
      time_ = 0;
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}
