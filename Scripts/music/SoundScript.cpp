/*
 * Shows the stored "Muted" value on the listener volume and the button image, at start and after
 * each press.
 */
#include "Scripts/music/SoundScript.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

void SoundScript::OnStart() {
  music = engine().FindComponent<Music>();
  UpdateMusicState();
}

void SoundScript::PauseMusic() {
  // Without a holder a press changes nothing, though the stored state was still shown at start.
  if (!music) return;
  // ToggleSound only writes the setting; the volume and sprite change when UpdateMusicState reads
  // it back.
  music->ToggleSound();
  UpdateMusicState();
}

void SoundScript::UpdateMusicState() {
  // Any value but 0 means muted.
  const bool muted = engine().settings().GetInt("Muted", 0) != 0;
  engine().SetListenerVolume(muted ? 0.0f : 1.0f);
  Image* image =
      musicToggleButton ? musicToggleButton->gameObject().GetComponent<Image>() : nullptr;
  if (image) image->sprite = muted ? musicOffSprite : musicOnSprite;
}

REGISTER_COMPONENT(SoundScript) {
  b.Field("musicToggleButton", &SoundScript::musicToggleButton)
      .Field("musicOnSprite", &SoundScript::musicOnSprite)
      .Field("musicOffSprite", &SoundScript::musicOffSprite)
      .Method("PauseMusic", &SoundScript::PauseMusic);
}
