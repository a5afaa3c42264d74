// The game in a browser: the page passes the options (from its URL) as arguments and the
// browser calls one frame per animation frame; nothing here may block.

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/Options.h"

namespace {

GameSession* running = nullptr;

void Ended(int exitCode) {
  EM_ASM(
      {
        if (Module.onGameEnded) Module.onGameEnded($0);
      },
      exitCode);
}

bool shownWaiting = false;  // the page shows that a scene waits for its assets

void StepOneFrame(void* arg) {
  auto* session = static_cast<GameSession*>(arg);
  if (session->Step()) {
    if (session->WaitingForAssets() != shownWaiting) {
      shownWaiting = !shownWaiting;
      EM_ASM(
          {
            if (Module.gameWaitsForAssets) Module.gameWaitsForAssets($0);
          },
          shownWaiting);
    }
    return;
  }
  emscripten_cancel_main_loop();
  running = nullptr;
  const int exitCode = session->ExitCode();
  delete session;  // saves the stored settings
  Ended(exitCode);
}

}  // namespace

// Called by the page (app/web/pre.js) once the assets that come after the start are there.
extern "C" EMSCRIPTEN_KEEPALIVE void GameAssetsArrived() {
  if (running) running->AssetsArrived();
}

// Called by the page when it is hidden or left (app/web/pre.js), before it syncs /data.
extern "C" EMSCRIPTEN_KEEPALIVE void GamePageHidden() {
  if (running) running->SaveChangedSettings();
}

// Where the active object at `path` is drawn: a JSON object of ScreenBox's fields (top-left
// pixels of the logical screen, the text and the picture it shows), or null. A page that plays
// with real touches and clicks finds its points here, as a script's `@Path` points do.
extern "C" EMSCRIPTEN_KEEPALIVE const char* GameLocate(const char* path) {
  static std::string answer;
  std::optional<ScreenBox> box = running ? running->Locate(path) : std::nullopt;
  if (!box) return "null";
  answer = nlohmann::json{{"left", box->left},
                          {"top", box->top},
                          {"right", box->right},
                          {"bottom", box->bottom},
                          {"centreX", box->centreX},
                          {"centreY", box->centreY},
                          {"screenWidth", box->screenWidth},
                          {"screenHeight", box->screenHeight},
                          {"text", box->text},
                          {"sprite", box->sprite}}
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return answer.c_str();
}

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  std::optional<AppOptions> options = ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "dressup: %s\n", error.c_str());
    Ended(2);
    return 2;
  }
  // The scenes' art and most sounds come after the start (app/web/pre.js).
  options->assetsArriving = EM_ASM_INT({ return Module.laterAssetsPending() ? 1 : 0; }) != 0;
  int exitCode = 0;
  std::unique_ptr<GameSession> session = GameSession::Open(*options, started, exitCode);
  if (!session) {
    Ended(exitCode);
    return exitCode;
  }
  // 0 frames per second: the browser's own pace (requestAnimationFrame). Does not return.
  running = session.release();
  emscripten_set_main_loop_arg(StepOneFrame, running, 0, 1);
  return 0;
}
