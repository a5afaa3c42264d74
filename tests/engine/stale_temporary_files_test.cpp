// Temporary files of saves cut short by a kill are removed at the next start; nothing else is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/StaleTemporaryFiles.h"

namespace fs = std::filesystem;

TEST(StaleTemporaryFiles, OnlyTheGamesOwnLeftoversOfDeadProcessesGo) {
  // The process id keeps test runs going on at the same time apart; remove_all clears what an
  // earlier run with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("dressup-stale-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A pid that no process has: past the kernel's largest.
  const std::string dead = "4194305";
  // The parent serves as a running process other than this one.
  const std::string alive = std::to_string(::getppid());
  // Two forms count as leftovers: a name ending in .tmp- and a dead process's id, and a .save.tmp
  // with no id.
  const std::set<std::string> stale = {"settings.json.tmp-" + dead, "leaderboards.txt.tmp-" + dead,
                                       "outfits_planner.save.tmp", "outfits_planner_Prom.save.tmp"};
  // Near misses: ids of live processes, a suffix that is not a number, no name before the suffix,
  // a .tmp that is not a save, and a folder whose name would otherwise match.
  const std::set<std::string> kept = {"settings.json",
                                      "settings.json.tmp-" + alive,  // a save under way
                                      "settings.json.tmp-" + std::to_string(::getpid()),
                                      "outfits_planner.save",
                                      "settings.json.unreadable-1",
                                      "notes.tmp",
                                      ".tmp-" + dead,
                                      "settings.json.tmp-12ab",
                                      "x.tmp-" + dead + "/"};  // a folder
  for (const std::string& name : stale) std::ofstream(dir / name) << "x";
  for (const std::string& name : kept) {
    if (name.back() == '/')
      fs::create_directory(dir / name);
    else
      std::ofstream(dir / name) << "x";
  }
  std::vector<std::string> removed = RemoveStaleTemporaryFiles(dir.string());
  std::set<std::string> removedNames;
  for (const std::string& path : removed) removedNames.insert(fs::path(path).filename().string());
  // The returned list must match what was deleted; the disk itself is checked separately below.
  EXPECT_EQ(removedNames, stale);
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(RemoveStaleTemporaryFiles((dir / "missing").string()).empty());
  fs::remove_all(dir);
}
