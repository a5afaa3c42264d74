#pragma once
// The game's one way to play sound effects and ask for vibration, and the owner of the music,
// effects and vibration switches. Kept across scene loads; a later copy removes itself.

#include "platform/Audio.h"
#include "platform/Object.h"

class AudioManager : public Component {
 public:
  inline static Ref<AudioManager> Instance;

  Ref<AudioSource> musicSource;
  Ref<AudioSource> clickSource;
  Ref<AudioSource> battleSource;
  Ref<AudioSource> winSource;
  Ref<AudioSource> failSource;
  Ref<AudioSource> shutterSource;
  Ref<AudioSource> photoSource;  // the camera's shutter when a photo of the look is taken

  bool musicMuted = false;
  bool effectsMuted = false;
  bool vibrationEnabled = true;

  void OnCreate() override;

  void PlayClick();
  void PlayBattle();
  void StopBattle();
  void PlayWin();
  void PlayFail();
  void PlayShutter();
  void PlayPhoto();
  void TriggerVibration();

  void ToggleMusic();
  void ToggleEffects();
  void ToggleVibration();
  void EnableVibration() { vibrationEnabled = true; }
  void DisableVibration() { vibrationEnabled = false; }

  bool IsMusicMuted() const { return musicMuted; }
  bool AreEffectsMuted() const { return effectsMuted; }
  bool IsVibrationEnabled() const { return vibrationEnabled; }

 private:
  void SetEffectsMuted(bool muted);
  void PlayEffect(const Ref<AudioSource>& source);
};
