#include "Scripts/main slide/ClickSlider.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "Scripts/SceneBurst.h"

std::string ClickSlider::SceneForIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(cardScenes.size())) return "";
  return cardScenes[static_cast<size_t>(index)];
}

void ClickSlider::OnStart() {
  if (cardDeck) {
    // The deck may outlive this selector; a destroyed selector simply stops listening.
    Ref<ClickSlider> self(this);
    cardDeck->OnCardSelected = [self](int index) {
      if (self) self->OnCardSelected(index);
    };
    cardDeck->OnIndexChanged = [self](int index) {
      if (self) self->OnCardClicked(index);
    };
    RestOnTheSceneOpenedLast();
  } else {
    engine().log().Error("ClickSlider on " + gameObject().Path() + ": no cardDeck configured");
  }

  // Each visit to the menu makes its own burst and keeps it across loads.
  GameObject* burst = scene_burst::MakeKept(engine(), particlePosition, "ClickSlider");
  if (!burst) return;
  burstObject = burst;
  burstParticles = burst->GetComponent<ParticleSystem>();
}

void ClickSlider::RestOnTheSceneOpenedLast() {
  IStoredSettings& settings = engine().settings();
  if (!settings.HasKey(kLastSceneKey)) return;
  const int index = settings.GetInt(kLastSceneKey, -1);
  if (SceneForIndex(index).empty() || index >= cardDeck->Size()) {
    engine().log().Warning(std::string("Menu: the stored ") + kLastSceneKey + " " +
                           std::to_string(index) + " is no card; resting where the menu says");
    return;
  }
  cardDeck->startingIndex = index;
  engine().log().Info("Menu: resting on " + SceneForIndex(index) + ", the scene played last");
}

void ClickSlider::OnCardSelected(int index) {
  selectedIndex = index;
}

void ClickSlider::OnCardClicked(int index) {
  // The card the ring is settling on opens as if it stood still: the last pixels of the easing
  // take longer than a player waits to tap.
  if (index != selectedIndex && cardDeck && cardDeck->currentIndex == index &&
      cardDeck->SettledForATap())
    cardDeck->SettleNow();
  if (index != selectedIndex) return;
  // The ring must not turn another card to the front while this one opens.
  engine().BeginSceneChange();
  if (!SceneForIndex(index).empty()) engine().settings().SetInt(kLastSceneKey, index);
  StartRoutine(LoadCardScene(index));
}

void ClickSlider::OpenUrl(const std::string& url) {
  engine().device().OpenUrl(url);
}

void ClickSlider::PlayBurst() {
  scene_burst::PlayAt(burstObject.get(), burstParticles.get(), particlePosition);
}

Routine ClickSlider::LoadCardScene(int index) {
  engine().PrepareScene(SceneForIndex(index));
  PlayBurst();
  co_await WaitForSeconds{particleDuration};
  engine().LoadScene(SceneForIndex(index));
  co_await WaitForSeconds{1.0f};
  // Reached only where the scene data keeps this selector across the load.
  PlayBurst();
  co_await WaitForSeconds{3.0f};
  if (burstParticles) burstParticles->Stop();
}

REGISTER_COMPONENT(ClickSlider) {
  b.Field("cardDeck", &ClickSlider::cardDeck)
      .Field("particleDuration", &ClickSlider::particleDuration)
      .Field("particlePosition", &ClickSlider::particlePosition)
      .Field("cardScenes", &ClickSlider::cardScenes)
      .Method("OnCardSelected", &ClickSlider::OnCardSelected)
      .Method("OnCardClicked", &ClickSlider::OnCardClicked)
      .Method("OpenUrl", &ClickSlider::OpenUrl);
}
