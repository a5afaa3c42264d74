#include "Scripts/SplashScene.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

namespace {

constexpr float kFillSeconds = 5.0f;
constexpr float kLoadDelaySeconds = 2.5f;
// Counting goes on past a full bar for a while; after this it is one comparison per frame.
constexpr float kStopCountingAt = 7.0f;
constexpr int kMenuBuildIndex = 1;

}  // namespace

void SplashScene::OnStart() {
  fillDuration = kFillSeconds;
  CallLater("LoadGame", kLoadDelaySeconds);
  // The menu's art is made while the splash plays, so the menu comes complete.
  if (static_cast<int>(engine().Build().size()) > kMenuBuildIndex)
    engine().PrepareScene(engine().Build()[kMenuBuildIndex].name);
  if (!LoadingBarFill)
    engine().log().Error("SplashScene on " + gameObject().Path() + ": no LoadingBarFill");
}

void SplashScene::OnUpdate() {
  if (elapsedTime >= kStopCountingAt) return;
  elapsedTime += engine().deltaTime();
  if (LoadingBarFill) LoadingBarFill->fillAmount = elapsedTime / fillDuration;
}

void SplashScene::LoadGame() {
  StartRoutine(LoadMenuScene());
}

Routine SplashScene::LoadMenuScene() {
  // The engine switches to the menu by itself once the load is done.
  const auto load = engine().LoadSceneInBackground(kMenuBuildIndex);
  if (!load) co_return;
  while (!load->isDone) co_await NextFrame{};
}

REGISTER_COMPONENT(SplashScene) {
  b.Field("LoadingBarFill", &SplashScene::LoadingBarFill)
      .Method("LoadGame", &SplashScene::LoadGame);
}
