#pragma once
// A small carousel scene for the menu tests: an orthographic camera looking down +z, three card
// templates under an inactive holder and a deck. The screen is 1024 x 1024 with an orthographic
// size of 4, so one world unit is exactly 128 pixels and drags of half units are exact.

#include <string>
#include <vector>

#include "Scripts/main slide/CardDeckInterface.h"
#include "tests/support/Headless.h"

struct DeckSetup {
  std::string deckType = "RingCardDeck";
  int sortingMode = 0;  // 0 ascending, 1 descending
  float cardMoveSpeed = 1;
  float cardSpacing = 1;
  int startingIndex = 0;
  float introDuration = 0.1f;
  // Template paths for `_cards`; "null" for an entry whose template is missing.
  std::vector<std::string> cards{"Templates/Card0", "Templates/Card1", "Templates/Card2"};
};

inline constexpr float kPixelsPerUnit = 128;
inline constexpr float kCameraZ = -10;

// Template ids are deliberately not their indexes: copies must get the template index.
std::string DeckSceneJson(const DeckSetup& setup);
HeadlessOptions MenuTestOptions();

class DeckScene {
 public:
  explicit DeckScene(const DeckSetup& setup = {}, HeadlessOptions options = MenuTestOptions());

  HeadlessRuntime runtime;
  CardDeckInterface& deck();
  GameObject& cardTemplate(int index);
  GameObject& shown(int displayIndex);  // the copy at a display index

  // Steps until the intro has ended and the deck rests on its current card.
  bool StepUntilRest(float maxSeconds = 10);
  // The screen point of world x on the pointer plane, at the height of the cards.
  Vector2 ScreenAtX(float worldX);

  std::vector<int> selected;  // OnCardSelected, in order
  std::vector<int> changed;   // OnIndexChanged, in order
  void Record();              // installs recorders as the deck's listeners
};
