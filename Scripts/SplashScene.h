#pragma once
// The first scene of the build: fills the loading bar on a fixed pace and, 2.5 s in, loads the
// menu (build index 1) in the background. The bar is a timer, not the load's progress.

#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Timing.h"

class SplashScene : public Component {
 public:
  float elapsedTime = 0;   // seconds since the first frame; stops growing at 7
  float fillDuration = 0;  // set when the scene starts
  Ref<Image> LoadingBarFill;

  void OnStart() override;
  void OnUpdate() override;
  void LoadGame();

 private:
  Routine LoadMenuScene();
};
