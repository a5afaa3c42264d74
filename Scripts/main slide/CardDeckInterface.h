#pragma once
// The carousel's logic: copies the configured card templates one after the other as an intro,
// lets the player drag the deck by finger or mouse, snaps to the nearest card, selects a tapped
// card and reports where the deck came to rest. Subclasses own the layout and the set-up.
//
// Two index spaces: template indexes (positions in `_cards`) and display indexes (positions in
// `spawnedCards`). ASCENDING shows the last template first, DESCENDING the first.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Scripts/main slide/Card.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/Timing.h"

class CardDeckInterface : public Component {
 public:
  enum class SortingMode : int32_t { ASCENDING = 0, DESCENDING = 1 };

  // Configuration.
  SortingMode sortingMode = SortingMode::ASCENDING;
  float cardSpacing = 1;    // world units of pointer movement per card
  float introDuration = 1;  // seconds for the whole intro
  float cardMoveSpeed = 1;  // easing factor per 1/60 s is cardMoveSpeed * 0.1, at most 1
  int startingIndex = 0;    // display index reached when the intro ends
  std::vector<Ref<Card>> _cards;
  // Single listeners, installed by assignment; both receive display indexes.
  std::function<void(int)> OnCardSelected;
  std::function<void(int)> OnIndexChanged;

  // Runtime state.
  std::vector<Ref<Card>> spawnedCards;
  bool wrapAround = false;
  float scrollPosition = 0;
  int currentIndex = 0;
  bool isDragging = false;
  Vector3 dragStartPoint;
  float dragStartOffset = 0;
  bool introRunning = false;

  virtual void SetupDeck() = 0;
  virtual void ScrollToCurrent();
  virtual void LayoutCards() = 0;
  // Where the layout puts the copy at display index k for a scroll position, in the deck's
  // local space; nothing where a deck does not say (arrival then falls back to 0.01 cards).
  virtual std::optional<Vector3> CardLocalPosition(int k, float scroll) const;

  // Whether a tap on the current card may count as one on the card at rest: the card stands
  // within a finger's wobble of its place, or a swipe let go of the ring long enough ago that it
  // all but stands (the last pixels of the easing take a while).
  bool SettledForATap() const;
  // Ends the easing at once, as an arrival.
  void SettleNow();

  // Template-index accessors.
  int GetCurrentIndex() const;
  void SetCurrentIndex(int index);
  Card* GetCard(int index) const;
  Card* GetCurrentCard() const;
  int Size() const { return static_cast<int>(_cards.size()); }

  void OnStart() override;
  void OnUpdate() override;

 protected:
  Routine PlayIntro();
  void AddCard(const Ref<Card>& cardTemplate);
  void HandleInput();
  // The share of the remaining way covered in this frame: cardMoveSpeed * 0.1 (clamped to 0..1)
  // per 1/60 s, compounded over the frame's duration, so the motion is the same at any frame
  // rate.
  float EasingFactor() const;
  // Whether the current card, shown at scroll position `scroll`, stands less than a pixel from
  // its place at rest: the player sees no motion left. Without a camera or a layout position,
  // whether the scroll is within 0.01 cards of its target.
  bool ArrivedOnScreen(float scroll) const;
  // How far the current card, shown at scroll position `scroll`, stands from its place at rest,
  // in screen pixels; none without a camera or a layout position.
  std::optional<float> PixelsFromRest(float scroll) const;
  // Raises a negative currentIndex to 0, then lowers one above spawnedCards.size() - 1.
  void ClampCurrentToSpawned();

 private:
  void FaceCamera();
  Vector2 pressScreenPoint_;
  // When the last swipe let go of the ring, while it still eases to where that swipe left it.
  std::optional<double> swipeReleasedAt_;
  void WrapCurrentIndex();
  int DisplayFromTemplate(int index) const;
};

// The configuration fields every concrete deck lists in its reflection table.
template <class Deck>
void ReflectCardDeckFields(TypeBuilder<Deck>& b) {
  b.Field("sortingMode", &CardDeckInterface::sortingMode)
      .Field("cardSpacing", &CardDeckInterface::cardSpacing)
      .Field("introDuration", &CardDeckInterface::introDuration)
      .Field("cardMoveSpeed", &CardDeckInterface::cardMoveSpeed)
      .Field("startingIndex", &CardDeckInterface::startingIndex)
      .Field("_cards", &CardDeckInterface::_cards)
      .Method("SetCurrentIndex", &CardDeckInterface::SetCurrentIndex)
      .Method("ScrollToCurrent", &CardDeckInterface::ScrollToCurrent);
}
