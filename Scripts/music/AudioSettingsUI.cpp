/*
 * Connects three buttons to the switches of AudioManager and shows the state of each as one of two
 * images. A click toggles the manager's switch, then reads it back to choose the image, so this
 * screen keeps no state of its own. AudioManager::Instance must be set before OnStart runs, since
 * the image updates use it directly.
 */
#include "Scripts/music/AudioSettingsUI.h"

#include "Scripts/music/AudioManager.h"
#include "platform/Reflection.h"

namespace {

// Keeps the two images opposite, so one shows at a time when both are set. Either may be missing.
void ShowPair(const Ref<GameObject>& onImage, const Ref<GameObject>& offImage, bool on) {
  if (onImage) onImage->SetActive(on);
  if (offImage) offImage->SetActive(!on);
}

}  // namespace

void AudioSettingsUI::OnStart() {
  UpdateMusicImages();
  UpdateEffectsImages();
  UpdateVibrationImages();
  Listen(musicToggleButton, &AudioSettingsUI::OnMusicToggleClicked);
  Listen(effectsToggleButton, &AudioSettingsUI::OnEffectsToggleClicked);
  Listen(vibrationToggleButton, &AudioSettingsUI::OnVibrationToggleClicked);
}

// One helper serves all three buttons by taking the click method as a member pointer. A button
// that is not configured is skipped, and its images still get their state at start.
void AudioSettingsUI::Listen(const Ref<Button>& button, void (AudioSettingsUI::*handler)()) {
  if (!button) return;
  // The button may outlive this screen; a destroyed screen ignores its clicks.
  Ref<AudioSettingsUI> self(this);
  button->AddListener([self, handler] {
    if (self) (self.get()->*handler)();
  });
}

void AudioSettingsUI::OnMusicToggleClicked() {
  // The toggle comes first, because the image update reads the manager's new value.
  AudioManager::Instance->ToggleMusic();
  UpdateMusicImages();
}

void AudioSettingsUI::OnEffectsToggleClicked() {
  AudioManager::Instance->ToggleEffects();
  UpdateEffectsImages();
}

void AudioSettingsUI::OnVibrationToggleClicked() {
  AudioManager::Instance->ToggleVibration();
  UpdateVibrationImages();
}

void AudioSettingsUI::UpdateMusicImages() {
  // The manager stores "muted" while the image shows "on", hence the negation: musicMuted true
  // activates musicOffImage.
  ShowPair(musicOnImage, musicOffImage, !AudioManager::Instance->IsMusicMuted());
}

void AudioSettingsUI::UpdateEffectsImages() {
  ShowPair(effectsOnImage, effectsOffImage, !AudioManager::Instance->AreEffectsMuted());
}

void AudioSettingsUI::UpdateVibrationImages() {
  // This flag already means "on", so it is passed without negation.
  ShowPair(vibrationOnImage, vibrationOffImage, AudioManager::Instance->IsVibrationEnabled());
}

REGISTER_COMPONENT(AudioSettingsUI) {
  b.Field("musicToggleButton", &AudioSettingsUI::musicToggleButton)
      .Field("effectsToggleButton", &AudioSettingsUI::effectsToggleButton)
      .Field("vibrationToggleButton", &AudioSettingsUI::vibrationToggleButton)
      .Field("musicOnImage", &AudioSettingsUI::musicOnImage)
      .Field("musicOffImage", &AudioSettingsUI::musicOffImage)
      .Field("effectsOnImage", &AudioSettingsUI::effectsOnImage)
      .Field("effectsOffImage", &AudioSettingsUI::effectsOffImage)
      .Field("vibrationOnImage", &AudioSettingsUI::vibrationOnImage)
      .Field("vibrationOffImage", &AudioSettingsUI::vibrationOffImage);
}
