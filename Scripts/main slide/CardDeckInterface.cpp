#include "Scripts/main slide/CardDeckInterface.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Graphics.h"
#include "platform/Input.h"

namespace {

// Copies wait out of sight until the next layout places them.
constexpr Vector3 kOutOfSight{999999, 999999, 999999};
// Pointer positions are taken on this plane in front of the camera.
constexpr float kPointerPlaneDepth = 2;
// A held mouse button becomes a drag only beyond 0.1 world units (squared here).
constexpr float kMouseDragThresholdSquared = 0.01f;
// Without a layout position: distance in cards below which the scroll snaps onto its target.
constexpr float kArrivalDistance = 0.01f;
// On screen: what a player can no longer see move.
constexpr float kArrivalPixels = 1;
// A finger wobbles a few pixels in a tap: like the platform's touch slop (8 dp, about 24
// logical pixels on the 1080-wide screen) it becomes a drag only beyond that.
constexpr float kTouchSlopPixels = 24;
// A tap on the card the ring settles on opens it once the card stands this close to its place,
// or this long after a swipe let go (then at most a few dozen pixels away, barely moving).
constexpr float kTapSettlePixels = kTouchSlopPixels;
constexpr double kTapSettleSeconds = 0.35;
// The easing factor is given per frame of this length.
constexpr float kReferenceFrameSeconds = 1.0f / 60;

// Halves go to the even neighbour, so 0.5 and 2.5 both stay on their lower even card.
// A cardSpacing of 0 in the scene data gives non-finite positions: they count as card 0 rather
// than overflowing the conversion.
int RoundHalfToEven(float value) {
  constexpr float kLimit = 1 << 30;
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(value, -kLimit, kLimit)));
}

// Low bound first, so an empty deck (hi = -1) reads like a plain clamp, not undefined.
float ClampLowFirst(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

}  // namespace

void CardDeckInterface::OnStart() {
  spawnedCards.clear();
  spawnedCards.reserve(_cards.size());
  scrollPosition = 0;
  currentIndex = 0;
  SetupDeck();
  introRunning = false;
  isDragging = false;
  if (cardSpacing == 0)
    engine().log().Error("CardDeckInterface on " + gameObject().Path() +
                         ": cardSpacing is 0, drags cannot scroll the deck");
  StartRoutine(PlayIntro());
}

Routine CardDeckInterface::PlayIntro() {
  introRunning = true;
  for (int i = 0; i < Size(); ++i) {
    const int templateIndex = sortingMode == SortingMode::DESCENDING ? i : Size() - 1 - i;
    AddCard(_cards[templateIndex]);
    co_await WaitForSeconds{introDuration / static_cast<float>(Size())};
  }
  introRunning = false;
  currentIndex = startingIndex;
}

void CardDeckInterface::AddCard(const Ref<Card>& cardTemplate) {
  Ref<Card> copy;
  if (cardTemplate) {
    GameObject* object = engine().Instantiate(cardTemplate->gameObject());
    object->SetParent(&gameObject(), true);
    object->SetPosition(kOutOfSight);
    copy = object->GetComponent<Card>();
    if (copy) {
      const auto first = std::find(_cards.begin(), _cards.end(), cardTemplate);
      copy->id = static_cast<int32_t>(first - _cards.begin());
    }
  }
  spawnedCards.push_back(copy);
  currentIndex = static_cast<int>(spawnedCards.size()) - 1;
}

void CardDeckInterface::OnUpdate() {
  FaceCamera();
  LayoutCards();
  HandleInput();
  if (!isDragging) ScrollToCurrent();
}

void CardDeckInterface::FaceCamera() {
  const Camera* camera = engine().MainCamera();
  if (!camera) return;
  const Vector3 eye = camera->gameObject().position();
  for (const Ref<Card>& card : spawnedCards)
    if (card) card->gameObject().LookAt(eye);
}

void CardDeckInterface::HandleInput() {
  const Camera* camera = engine().MainCamera();
  if (camera) {
    const Input& input = engine().input();
    const bool touching = input.touchCount() > 0;
    const Touch* touch = touching ? &input.GetTouch(0) : nullptr;
    const Vector2 screen = touching ? touch->position : input.mousePosition();
    const Ray tapRay = camera->ScreenPointToRay(screen);
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, kPointerPlaneDepth});

    const bool pressed = touching ? touch->phase == TouchPhase::Began : input.GetMouseButtonDown(0);
    const bool released = touching ? touch->phase == TouchPhase::Ended : input.GetMouseButtonUp(0);
    if (pressed) {
      dragStartPoint = world;
      dragStartOffset = scrollPosition * cardSpacing;
      pressScreenPoint_ = screen;
    }
    // A finger must leave the slop, a mouse travel a tenth of a unit, before the deck follows.
    const float travelSquared = (world - dragStartPoint).SqrMagnitude();
    const Vector2 slide = screen - pressScreenPoint_;
    const bool moved = touching
                           ? touch->phase == TouchPhase::Moved &&
                                 (isDragging || slide.x * slide.x + slide.y * slide.y >
                                                    kTouchSlopPixels * kTouchSlopPixels)
                           : input.GetMouseButton(0) && travelSquared > kMouseDragThresholdSquared;
    if (moved) {
      swipeReleasedAt_.reset();  // held again: the ring follows the finger
      const float dx = world.x - dragStartPoint.x;
      scrollPosition = (dx + dragStartOffset) / cardSpacing;
      if (!wrapAround)
        scrollPosition = ClampLowFirst(scrollPosition, 0, static_cast<float>(Size() - 1));
      isDragging = true;
      currentIndex = RoundHalfToEven(scrollPosition);
    }
    if (released) {
      if (isDragging) swipeReleasedAt_ = engine().time();
      RaycastHit hit;
      if (!isDragging && engine().Raycast(tapRay, hit) && hit.collider) {
        // Only card copies should be reachable; anything else is ignored rather than trusted.
        if (const Card* card = hit.collider->gameObject().GetComponent<Card>())
          SetCurrentIndex(card->id);
      }
      isDragging = false;
    }
  }
  WrapCurrentIndex();
}

void CardDeckInterface::WrapCurrentIndex() {
  const int count = Size();
  if (currentIndex < 0) currentIndex += count;
  if (currentIndex > count - 1) currentIndex -= count;
  if (count != 0) currentIndex %= count;
}

int CardDeckInterface::DisplayFromTemplate(int index) const {
  return sortingMode == SortingMode::ASCENDING ? Size() - 1 - index : index;
}

void CardDeckInterface::SetCurrentIndex(int index) {
  const int count = Size();
  int display = DisplayFromTemplate(index);
  if (wrapAround) {
    if (display < 0) display = count - 1;
    if (display > count - 1) display = 0;
  }
  if (display >= 0 && display < count) {
    if (display != currentIndex) swipeReleasedAt_.reset();  // a new turn, not a swipe's end
    currentIndex = display;
  }
  if (OnIndexChanged) OnIndexChanged(currentIndex);
}

int CardDeckInterface::GetCurrentIndex() const {
  // The same mirror maps display to template indexes.
  return DisplayFromTemplate(currentIndex);
}

Card* CardDeckInterface::GetCard(int index) const {
  if (introRunning || index < 0 || index >= Size()) return nullptr;
  return _cards[index].get();
}

Card* CardDeckInterface::GetCurrentCard() const {
  // Bounds-checked too: an empty deck leaves currentIndex at -1.
  return introRunning ? nullptr : GetCard(GetCurrentIndex());
}

float CardDeckInterface::EasingFactor() const {
  const float perFrame = std::clamp(cardMoveSpeed * 0.1f, 0.0f, 1.0f);
  if (perFrame >= 1) return 1;
  const float frames = std::max(engine().deltaTime(), 0.0f) / kReferenceFrameSeconds;
  return 1 - std::pow(1 - perFrame, frames);
}

std::optional<Vector3> CardDeckInterface::CardLocalPosition(int, float) const {
  return std::nullopt;
}

std::optional<float> CardDeckInterface::PixelsFromRest(float scroll) const {
  const Camera* camera = engine().MainCamera();
  const std::optional<Vector3> now = CardLocalPosition(currentIndex, scroll);
  const std::optional<Vector3> atRest =
      CardLocalPosition(currentIndex, static_cast<float>(currentIndex));
  if (!camera || !now || !atRest) return std::nullopt;
  const Vector3 a = camera->WorldToScreenPoint(gameObject().TransformPoint(*now));
  const Vector3 b = camera->WorldToScreenPoint(gameObject().TransformPoint(*atRest));
  return std::hypot(a.x - b.x, a.y - b.y);
}

bool CardDeckInterface::ArrivedOnScreen(float scroll) const {
  if (const std::optional<float> pixels = PixelsFromRest(scroll)) return *pixels < kArrivalPixels;
  return std::fabs(static_cast<float>(currentIndex) - scroll) < kArrivalDistance;
}

bool CardDeckInterface::SettledForATap() const {
  if (isDragging || introRunning) return false;
  if (swipeReleasedAt_ && engine().time() - *swipeReleasedAt_ + 1e-6 >= kTapSettleSeconds)
    return true;
  const std::optional<float> pixels = PixelsFromRest(scrollPosition);
  return pixels && *pixels <= kTapSettlePixels;
}

void CardDeckInterface::SettleNow() {
  ClampCurrentToSpawned();
  scrollPosition = static_cast<float>(currentIndex);
  swipeReleasedAt_.reset();
  if (OnCardSelected) OnCardSelected(currentIndex);
}

void CardDeckInterface::ClampCurrentToSpawned() {
  const int n = static_cast<int>(spawnedCards.size());
  if (currentIndex < 0) currentIndex = 0;
  if (currentIndex > n - 1) currentIndex = n - 1;
}

void CardDeckInterface::ScrollToCurrent() {
  ClampCurrentToSpawned();
  const auto target = static_cast<float>(currentIndex);
  if (scrollPosition == target) return;
  scrollPosition += (target - scrollPosition) * EasingFactor();
  if (ArrivedOnScreen(scrollPosition)) {
    scrollPosition = target;
    if (OnCardSelected) OnCardSelected(currentIndex);
  }
}

REGISTER_COMPONENT(CardDeckInterface) {
  ReflectCardDeckFields(b);
}
