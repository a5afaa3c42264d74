#pragma once
// Command-line options of the game executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ConfigOverrides.h"

struct AppOptions {
  std::string assets;    // assets folder; empty: ./assets if present, else the built-in one
  std::string dataDir;   // persistent data folder; empty: SDL's preference path
  std::string lang;      // language code overriding the system's preferred locales
  bool offline = false;  // report no network reachability
  std::optional<uint32_t> seed;
  std::string video;  // SDL video driver: offscreen, dummy, x11, wayland
  // auto: software where no GPU draws; software; gl (accelerated even without a GPU)
  std::string renderer = "auto";
  std::string script;  // timed input script
  std::string screenshotDir = ".";
  std::string picturesDir;           // where photos go; empty: the desktop's pictures folder
  long frames = -1;                  // quit after this many frames (-1: no limit)
  double quitAfter = -1;             // quit after this many seconds of game time (-1: no limit)
  double fixedDt = 0;                // steady frame duration in seconds (0: real time)
  bool drawScreenshotsOnly = false;  // draw only the first frame and those that write a screenshot
  std::vector<ConfigOverride> configOverrides;  // --set KEY=VALUE, in order
  bool drawEveryFrame = false;  // draw frames that show nothing new too (measurements)
  bool stats = false;           // print frame statistics per scene at exit
  int screenWidth = 0;          // window (or offscreen surface) size; 0: the default
  int screenHeight = 0;
  float safeTop = 0, safeRight = 0, safeBottom = 0, safeLeft = 0;  // logical pixels kept clear
  bool help = false;
  // Assets still arrive while the game runs (the browser's main sets it; no command line does).
  bool assetsArriving = false;
};

// Parses argv; on a bad option returns nothing and says why in `error`.
std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error);
const char* OptionsUsage();
