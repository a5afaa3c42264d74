#pragma once
// The music button: flips the whole-sound switch "Muted" through the music holder and shows it
// on the listener volume and the button's sprite.

#include "Scripts/music/Music.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Sprite.h"

class SoundScript : public Component {
 public:
  Ref<Music> music;  // found at start; none when the scene has no holder
  Ref<Button> musicToggleButton;
  Sprite musicOnSprite;
  Sprite musicOffSprite;

  void OnStart() override;
  void PauseMusic();

 private:
  void UpdateMusicState();
};
