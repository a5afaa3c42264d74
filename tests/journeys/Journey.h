#pragma once
// One player's journey through the real game: runs of the executable on a data folder of its
// own, the stored settings and outfits it leaves, and its screenshots, which are also copied to
// the gallery folder gallery/<name>/ of the build tree.

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Png.h"
#include "Scripts/generated/OutfitData.h"

struct Box {
  int x0, y0, x1, y1;  // top-left screen pixels, x1 and y1 excluded
};

// The window size a journey plays at (also the size of its screenshots).
struct Screen {
  int width = 1080, height = 1920;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class Journey {
 public:
  // The gallery folder is gallery/<name>, with "@WxH" for screens other than 1080 x 1920.
  explicit Journey(const std::string& name, Screen screen = {});
  // Plays scripts/<script>.script without drawing the unseen frames; the log goes to the gallery.
  // The run must end with `exitCode` (137: killed by SIGKILL).
  GameRun Play(const std::string& script, const std::vector<std::string>& extraArgs = {},
               int exitCode = 0);
  // The same with the script's text made by the test; `script` names its log.
  GameRun PlayText(const std::string& script, const std::string& text,
                   const std::vector<std::string>& extraArgs = {}, int exitCode = 0);
  // Error lines that contain `text` are part of the journey (a fault it provokes on purpose).
  void AllowErrorsWith(const std::string& text) { allowedErrors_.push_back(text); }
  Picture Shot(const std::string& name) const;
  GameSandbox& sandbox() { return box_; }
  nlohmann::json Settings() const;
  void WriteSettings(const nlohmann::json& settings) const;
  std::vector<save::OutfitData> Outfits() const;
  const std::filesystem::path& gallery() const { return gallery_; }
  const std::filesystem::path& dataDir() const { return box_.dataDir(); }

 private:
  void Publish() const;
  GameSandbox box_;
  Screen screen_;
  std::filesystem::path gallery_;
  int runs_ = 0;
  std::vector<std::string> allowedErrors_;
};

// Pixels of `box` whose colour differs between two screenshots by more than `tolerance`
// (sum of the channels).
int ChangedPixels(const Picture& a, const Picture& b, Box box, int tolerance = 48);
// Pixels of `box` near the colour `hex`.
int PixelsNear(const Picture& p, Box box, const char* hex, int tolerance = 24);
// Mean of r + g + b over `box`.
int MeanBrightness(const Picture& p, Box box);
// Whether every text appears in the log, each after the one before.
bool LoggedInOrder(const GameRun& run, std::initializer_list<const char*> texts);
// Lines of the log that contain `text`.
std::vector<std::string> LinesWith(const GameRun& run, const std::string& text);
