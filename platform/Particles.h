#pragma once
// Particle systems: play (restart), stop (stop emitting; live particles finish), position via
// the object's transform. Particles are simulated by the engine every frame in world space.

#include <random>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sprite.h"

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float spin = 0;
    Color color;
  };

  // Configuration.
  int burstCount = 30;  // particles emitted at once when played
  float rate = 0;       // particles per second while playing
  float duration = 1;   // seconds of emission per play
  bool looping = false;
  float lifetime = 1;
  float speed = 300;  // world units per second
  float size = 40;
  float gravity = 0;  // world units per second squared, downwards
  Sprite sprite;
  Color colorA{1, 0.85f, 0.3f, 1};
  Color colorB{1, 0.5f, 0.8f, 1};
  bool playOnAwake = false;
  int sortingOrder = 100;

  void Play();
  void Stop();
  void Clear();
  bool isPlaying() const { return playing_; }
  bool HasLiveParticles() const { return !particles_.empty(); }
  int playCount() const { return playCount_; }  // how many times Play was called
  const std::vector<Particle>& particles() const { return particles_; }

  void OnCreate() override;
  void Simulate(float dt);  // run by the engine

 private:
  bool playing_ = false;
  int playCount_ = 0;
  float time_ = 0;
  float emitDebt_ = 0;
  std::vector<Particle> particles_;
  std::minstd_rand rng_{12345};
  void Emit(int count);
};
