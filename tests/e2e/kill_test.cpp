// The real game killed with SIGKILL at random moments while it saves looks and flips switches:
// every stored file is always a complete old or new content (nothing is ever found unreadable
// and kept aside), and no temporary or staged file outlives the launch after the one that left
// it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "GameRun.h"
#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {
// Kills that must land while the game runs, and the most launches tried to get them.
constexpr int kKills = 20;
constexpr int kMaxLaunches = 90;

// Switches flipped for a while in the menu, then looks saved (and some deleted) in Liora, again
// and again, as fast as steady frames allow: about 4 s of real time.
std::string BusyScript() {
  std::ostringstream script;
  script << "3.2 tap @ConsentDialog/Panel/Accept\n4.5 tap @Canvas/SettingsButton\n";
  const char* toggles[] = {"MusicRow/MusicToggle", "EffectsRow/EffectsToggle",
                           "VibrationRow/VibrationToggle"};
  for (int i = 0; i < 50; ++i)
    script << 5 + i * 0.5 << " tap @Canvas/Settings/" << toggles[i % 3] << "\n";
  script << "30.2 tap @Canvas/Settings/Close\n31 tap 540 960\n37 tap 75 1360\n";
  const char* items[] = {"310 1520", "506 1520", "702 1520"};
  for (int i = 0; i < 80; ++i) {
    const double t = 38 + i * 1.0;
    script << t << " tap " << items[i % 3] << "\n" << t + 0.5 << " tap @Canvas/Planner/SaveLook\n";
    if (i % 4 == 3) script << t + 0.8 << " tap 1030 659\n";
  }
  script << "120 quit\n";
  return script.str();
}

// Starts the game; returns its pid. Its output goes to `log`.
pid_t Launch(const fs::path& data, const fs::path& script, const fs::path& log) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("LANG", "C.UTF-8", 1);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // a killed process reports nothing anyway
  if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr))
    ::_exit(125);
  const std::string dataArg = data.string(), scriptArg = script.string();
  ::execl(DRESSUP_EXECUTABLE, DRESSUP_EXECUTABLE, "--video", "dummy", "--fixed-dt", "0.0166666667",
          "--seed", "3", "--draw-screenshots-only", "--assets", E2E_GAME_ASSETS, "--data-dir",
          dataArg.c_str(), "--script", scriptArg.c_str(), static_cast<char*>(nullptr));
  ::_exit(126);
}

// Temporary and staged files in the data folder with the pid they name (0: a name without one).
std::vector<std::pair<std::string, long>> TemporaryFiles(const fs::path& data) {
  std::vector<std::pair<std::string, long>> found;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (const size_t staged = name.rfind(".staged-"); staged != std::string::npos) {
      found.emplace_back(name, std::stol(name.substr(staged + 8)));  // NAME.staged-PID-N
      continue;
    }
    const size_t mark = name.rfind(".tmp");
    if (mark == std::string::npos) continue;
    const std::string rest = name.substr(mark + 4);
    found.emplace_back(name, rest.size() > 1 && rest[0] == '-' ? std::stol(rest.substr(1)) : 0);
  }
  return found;
}

void ExpectCompleteFiles(const fs::path& data, int launch) {
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("unreadable"), std::string::npos)
        << "launch " << launch << " found a torn file and kept it aside: " << name;
    if (name == "settings.json") {
      const auto json = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
      EXPECT_TRUE(json.is_object()) << "launch " << launch << ": " << ReadFile(entry.path());
    } else if (name.ends_with(".save")) {
      DiskFileSystem files(data.string());
      const auto loaded = save::LoadOutfits(files, entry.path().string());
      EXPECT_EQ(loaded.status, save::LoadStatus::Loaded)
          << "launch " << launch << ": " << loaded.error;
    }
  }
}
}  // namespace

TEST(Kills, StoredFilesAreAlwaysCompleteAndTemporaryFilesDoNotPileUp) {
  std::random_device rd;
  const fs::path root = fs::temp_directory_path() / ("dressup-kills-" + std::to_string(rd()));
  const fs::path data = root / "data", script = root / "busy.script", log = root / "run.log";
  fs::create_directories(data);
  std::ofstream(script) << BusyScript();
  std::mt19937 random(rd());
  // Kills land between start-up and about the last save of a launch, wherever that is on this
  // machine: a quiet fast one finishes the script in under a second, a loaded one takes several.
  const auto started = std::chrono::steady_clock::now();
  const pid_t timed = Launch(data, script, log);
  ASSERT_GT(timed, 0);
  int timedStatus = 0;
  ASSERT_EQ(::waitpid(timed, &timedStatus, 0), timed);
  ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0) << ReadFile(log);
  const auto fullRunMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
  // The machine's load changes while the test runs, so the range follows what the launches do:
  // one that ended before its kill narrows it, one killed while running widens it again.
  const long longest = std::max<long>(40, fullRunMs * 9 / 10);
  long latest = longest;

  // Launches whose leftovers may still be there: those since the last one that got past
  // clearing them (it logs "Network:" after; "Data folder:" comes just before the clearing).
  std::vector<pid_t> sinceLastClearing{timed};
  int killedWhileRunning = 0;
  int launch = 1;
  for (; killedWhileRunning < kKills && launch <= kMaxLaunches; ++launch) {
    const pid_t pid = Launch(data, script, log);
    ASSERT_GT(pid, 0);
    const long delay = std::uniform_int_distribution<long>(20, latest)(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
      ++killedWhileRunning;
      latest = std::min(longest, latest + latest / 10);
    } else {
      latest = std::max<long>(40, delay * 8 / 10);
    }
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << ReadFile(log);
    if (ReadFile(log).find("Network:") != std::string::npos) sinceLastClearing.clear();
    sinceLastClearing.push_back(pid);

    ExpectCompleteFiles(data, launch);
    // What a launch leaves is cleared by the next one that gets as far as its data folder.
    for (const auto& [name, owner] : TemporaryFiles(data)) {
      EXPECT_NE(std::find(sinceLastClearing.begin(), sinceLastClearing.end(), owner),
                sinceLastClearing.end())
          << "launch " << launch << " found " << name << " of a launch before the last one "
          << "that cleared the data folder";
    }
  }
  EXPECT_EQ(killedWhileRunning, kKills);  // the kills landed while the game ran

  // One launch to its end: it clears every leftover, and all it finds is readable.
  ASSERT_EQ(std::system(("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
                         std::to_string(kHungRunSeconds) + " '" + std::string(DRESSUP_EXECUTABLE) +
                         "' --video dummy --frames 5 --assets '" + E2E_GAME_ASSETS +
                         "' --data-dir '" + data.string() + "' > '" + log.string() + "' 2>&1")
                            .c_str()),
            0)
      << ReadFile(log);
  ExpectCompleteFiles(data, launch);
  EXPECT_TRUE(TemporaryFiles(data).empty()) << TemporaryFiles(data).front().first;
  fs::remove_all(root);
}
