#pragma once
// Turns the carousel into the scene chooser: a tap on the card the deck rests on plays a burst
// and then opens that card's dress-up scene; a tap on another card only turns the deck to it.
// The card opened last is kept in the stored settings, and the menu comes to rest on it after
// its intro.

#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/main slide/CardDeckInterface.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Timing.h"

class ClickSlider : public Component {
 public:
  // Configuration.
  Ref<CardDeckInterface> cardDeck;
  float particleDuration = 2;          // seconds between the burst and the scene load
  Vector3 particlePosition{0, 0, 46};  // world position of the burst
  // The dress-up scene behind each display index, in card order; the menu's scene data names
  // them (one per card), and a menu without the field opens the three scenes of the game.
  std::vector<std::string> cardScenes{"Liora", "Couple", "Prom"};

  // Runtime state.
  int32_t selectedIndex = 0;  // display index the deck last came to rest on
  Ref<GameObject> burstObject;
  Ref<ParticleSystem> burstParticles;

  void OnStart() override;
  void OnCardSelected(int index);
  void OnCardClicked(int index);
  void OpenUrl(const std::string& url);

  // The scene behind a display index, and "" for an index outside the table.
  std::string SceneForIndex(int index) const;

  // The display index of the card opened last.
  static constexpr const char* kLastSceneKey = "LastScene";

 private:
  Routine LoadCardScene(int index);
  // Where the deck rests after its intro: on the card opened last, when it is still a card.
  void RestOnTheSceneOpenedLast();
  void PlayBurst();
};
