#pragma once
// The carousel as a horizontal ring around the deck's origin; it wraps past both ends and
// always turns the shorter way round.

#include "Scripts/main slide/CardDeckInterface.h"

class RingCardDeck : public CardDeckInterface {
 public:
  float radius = 5;  // in the deck's local units

  void SetupDeck() override;
  void ScrollToCurrent() override;
  void LayoutCards() override;
  std::optional<Vector3> CardLocalPosition(int k, float scroll) const override;
};
