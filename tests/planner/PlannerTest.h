#pragma once
// The single-doll scene of fixtures/planner.json on the headless runtime: a doll on the
// screen's canvas with its outfit list, and helpers to tap outfit buttons and read the look.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Scripts/Liora.h"
#include "tests/support/Files.h"
#include "tests/support/Headless.h"

class PlannerTest : public ::testing::Test {
 protected:
  PlannerTest();

  // Loads the fixture as scene `scene` and runs its first frame; with `clean`, expects no
  // error line.
  void Load(bool clean = true, const std::string& scene = "Liora");
  // Relaunches the game and loads the scene again.
  void Relaunch();

  Liora& Doll();
  GameObject& Container();
  // The outfit buttons in the container, in list order (only those the list has made).
  std::vector<GameObject*> Buttons();
  // Taps an outfit button (or its delete control) where the player sees it.
  void TapButton(int position);
  void TapDelete(int position);

  // Wears `choice` of each named category through its change operation.
  void Wear(std::initializer_list<std::pair<std::string_view, int>> looks);
  int Choice(std::string_view category);
  // The asset the category's renderer shows.
  std::string Shown(std::string_view category);
  int Clicks() { return rt.audio().PlayCount("sounds/click.wav"); }

  // An outfit record holding the named choices (0 elsewhere).
  static Liora::OutfitData Look(std::initializer_list<std::pair<std::string_view, int>> choices,
                                int outfitIndex);

  std::string SavePath();  // the save file of the scene "Liora"
  // The outfits in the save file; fails the test when it cannot be read.
  std::vector<Liora::OutfitData> Saved();
  void WriteSaved(const std::vector<Liora::OutfitData>& outfits);
  static std::vector<int> OutfitIndexes(const std::vector<Liora::OutfitData>& outfits);

  HeadlessRuntime rt;
};
