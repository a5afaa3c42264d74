/*
 * Plays scripts through the game in one box that all runs of a journey share, and checks what each
 * run leaves behind. A run's log and screenshots go to a gallery folder, then its exit code and
 * log lines are checked. Shot, Settings and Outfits read files from the box, so they need a run,
 * or WriteSettings, to have put them there. The free functions compare pixels and search the log
 * of a finished run.
 */
#include "Journey.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

// At 1080 x 1920 the folder is the bare name; another screen adds "@" and its name, so one journey
// played on two shapes keeps two galleries.
Journey::Journey(const std::string& name, Screen screen)
    : screen_(screen),
      gallery_(fs::path(JOURNEY_GALLERY) / (screen.width == 1080 && screen.height == 1920
                                                ? name
                                                : name + "@" + screen.Name())) {
  // A failed removal is ignored, but a gallery that cannot be created throws.
  std::error_code ec;
  fs::remove_all(gallery_, ec);
  fs::create_directories(gallery_);
  std::cout << "Screenshots of this journey: " << gallery_.string() << std::endl;
}

GameRun Journey::Play(const std::string& script, const std::vector<std::string>& extraArgs,
                      int exitCode) {
  const std::string text = ReadFile(fs::path(JOURNEY_SCRIPTS) / (script + ".script"));
  EXPECT_FALSE(text.empty()) << "no script " << script;
  return PlayText(script, text, extraArgs, exitCode);
}

GameRun Journey::PlayText(const std::string& script, const std::string& text,
                          const std::vector<std::string>& extraArgs, int exitCode) {
  std::vector<std::string> args{"--draw-screenshots-only", "--screen", screen_.Name()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  GameRun run = box_.Run("", text, args);
  // The running number keeps both logs when a script is played twice, as in run-1-x.log and
  // run-2-x.log.
  std::ofstream(gallery_ / ("run-" + std::to_string(++runs_) + "-" + script + ".log")) << run.log;
  Publish();
  EXPECT_EQ(run.exitCode, exitCode) << run.log;
  // A journey taps only what is there: a missing object or a failed load is a broken journey.
  EXPECT_FALSE(run.Logged("WARN: Script line")) << run.log;
  // A line passes if it contains at least one allowed text; with none allowed, any ERROR line
  // fails the journey.
  for (const std::string& line : LinesWith(run, "ERROR")) {
    bool allowed = false;
    for (const std::string& text : allowedErrors_) allowed |= line.find(text) != std::string::npos;
    EXPECT_TRUE(allowed) << line << "\n" << run.log;
  }
  return run;
}

// Runs after each play, so earlier pictures are met again: without overwriting, copy_file would
// throw on them.
void Journey::Publish() const {
  for (const auto& entry : fs::directory_iterator(box_.shots()))
    fs::copy_file(entry.path(), gallery_ / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
}

Picture Journey::Shot(const std::string& name) const {
  auto p = ReadPng((box_.shots() / (name + ".png")).string());
  EXPECT_TRUE(p) << "no screenshot " << name;
  if (p && p->width == screen_.width && p->height == screen_.height) return *p;
  ADD_FAILURE() << name << " is not a " << screen_.Name() << " screenshot";
  // The failure is already recorded; a blank of full screen size lets the pixel helpers go on with
  // the same boxes.
  Picture blank;
  blank.width = screen_.width;
  blank.height = screen_.height;
  blank.pixels.resize(static_cast<size_t>(screen_.width) * static_cast<size_t>(screen_.height));
  return blank;
}

nlohmann::json Journey::Settings() const {
  const std::string text = ReadFile(box_.dataDir() / "settings.json");
  // With exceptions off, broken or empty text gives a discarded value, which is no object and so
  // ends as a failure and an empty object.
  auto json = nlohmann::json::parse(text, nullptr, false);
  EXPECT_TRUE(json.is_object()) << "settings.json: " << text;
  return json.is_object() ? json : nlohmann::json::object();
}

void Journey::WriteSettings(const nlohmann::json& settings) const {
  std::ofstream(box_.dataDir() / "settings.json") << settings.dump();
}

std::vector<save::OutfitData> Journey::Outfits() const {
  DiskFileSystem files(box_.dataDir().string());
  save::LoadedOutfits loaded =
      save::LoadOutfits(files, (box_.dataDir() / "outfits_planner.save").string());
  EXPECT_EQ(loaded.status, save::LoadStatus::Loaded) << loaded.error;
  return loaded.outfits;
}

// The box excludes x1 and y1: 0,0 to 10,10 covers 100 pixels. A distance equal to the tolerance
// counts as unchanged.
int ChangedPixels(const Picture& a, const Picture& b, Box box, int tolerance) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) n += a.At(x, y).Distance(b.At(x, y)) > tolerance;
  return n;
}

int PixelsNear(const Picture& p, Box box, const char* hex, int tolerance) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) n += p.At(x, y).Near(hex, tolerance);
  return n;
}

// Channels are summed, not averaged: a pixel of 10, 20, 30 counts 60. An empty box gives 0.
int MeanBrightness(const Picture& p, Box box) {
  long sum = 0, n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x, ++n) {
      Rgba c = p.At(x, y);
      sum += c.r + c.g + c.b;
    }
  return n ? static_cast<int>(sum / n) : 0;
}

bool LoggedInOrder(const GameRun& run, std::initializer_list<const char*> texts) {
  size_t at = 0;
  for (const char* text : texts) {
    // Searching goes on from the previous match: in "B A", A is found at 2, B is not found after
    // it, and the result is false.
    at = run.log.find(text, at);
    if (at == std::string::npos) return false;
  }
  return true;
}

std::vector<std::string> LinesWith(const GameRun& run, const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(run.log);
  for (std::string line; std::getline(in, line);)
    if (line.find(text) != std::string::npos) out.push_back(line);
  return out;
}
