#pragma once
// The settings screen: three switches of the audio manager, each showing an on or an off image.
// The images follow the screen's own clicks and its start.

#include "platform/Graphics.h"
#include "platform/Object.h"

class AudioSettingsUI : public Component {
 public:
  Ref<Button> musicToggleButton;
  Ref<Button> effectsToggleButton;
  Ref<Button> vibrationToggleButton;
  Ref<GameObject> musicOnImage;
  Ref<GameObject> musicOffImage;
  Ref<GameObject> effectsOnImage;
  Ref<GameObject> effectsOffImage;
  Ref<GameObject> vibrationOnImage;
  Ref<GameObject> vibrationOffImage;

  void OnStart() override;

 private:
  void OnMusicToggleClicked();
  void OnEffectsToggleClicked();
  void OnVibrationToggleClicked();
  void UpdateMusicImages();
  void UpdateEffectsImages();
  void UpdateVibrationImages();
  void Listen(const Ref<Button>& button, void (AudioSettingsUI::*handler)());
};
