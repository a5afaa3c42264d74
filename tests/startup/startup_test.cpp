// The start-up without a window: where the data goes, what a killed or cut-short run left
// behind, and which configuration stops the game before anything is made.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/ScratchFolder.h"
#include "app/Startup.h"
#include "tests/support/Headless.h"
#include "engine/RegularFile.h"

namespace fs = std::filesystem;

TEST(DataFolder, FollowsTheXdgRulesAndSaysWhenItIsNotTheUsualPlace) {
  const std::string app = "com.example.game";
  struct Case {
    const char* what;
    DataFolderSources sources;
    std::string path;
    std::string note;  // a part of it; empty: none
  } cases[] = {
      {"the usual", {std::nullopt, "/home/p", "/home/p"}, "/home/p/.local/share/" + app, ""},
      {"XDG_DATA_HOME", {"/data/xdg/", "/home/p", "/home/p"}, "/data/xdg/" + app, ""},
      {"empty XDG_DATA_HOME",
       {"", "/home/p", "/home/p"},
       "/home/p/.local/share/" + app,
       "XDG_DATA_HOME is empty"},
      {"relative XDG_DATA_HOME",
       {"data", "/home/p", "/home/p"},
       "/home/p/.local/share/" + app,
       "XDG_DATA_HOME \"data\" is not absolute"},
      {"a tilde",
       {"~/data", "/home/p", "/home/p"},
       "/home/p/.local/share/" + app,
       "is not absolute"},
      {"empty HOME",
       {std::nullopt, "", "/home/account"},
       "/home/account/.local/share/" + app,
       "HOME is empty: the home folder is the account's, /home/account"},
      {"relative HOME",
       {std::nullopt, "home", "/home/account"},
       "/home/account/.local/share/" + app,
       "HOME \"home\" is not absolute"},
      {"no HOME",
       {std::nullopt, std::nullopt, "/home/account"},
       "/home/account/.local/share/" + app,
       "HOME is unset"},
      {"a home at the root", {std::nullopt, "/", "/"}, "/.local/share/" + app, ""},
      {"no home anywhere", {"", std::nullopt, ""}, "", "the password database names no home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataFolderChoice choice = ChooseDataFolder(c.sources, app);
    EXPECT_EQ(choice.path, c.path);
    if (c.note.empty())
      EXPECT_EQ(choice.note, "");
    else
      EXPECT_NE(choice.note.find(c.note), std::string::npos) << choice.note;
  }
}

namespace {
// An assets folder with a configuration and a build list, and a data home beside it.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    fs::create_directories(folder.path() / "assets");
    Write("assets/config.json", R"({"app": {"id": "com.example.startup"}})");
    Write("assets/build.json", R"({"scenes": [{"name": "A", "file": "a.json"}]})");
    options.assets = folder / "assets";
    sources.xdgDataHome = folder / "xdg";
  }
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories((folder.path() / name).parent_path());
    std::ofstream(folder / name) << text;
  }
  std::unique_ptr<Startup> Start() { return StartUp(options, sources, log, exitCode); }
  std::string data() const { return folder / "xdg/com.example.startup"; }
  // The stored settings in a data folder made ahead, and a staged copy of a run that ended.
  std::string Settings() const {
    fs::create_directories(data());
    return data() + "/settings.json";
  }
  std::string StagedOfAnEndedRun(int n) const {
    return Settings() + ".staged-4194305-" + std::to_string(n);  // past the kernel's largest pid
  }

  ScratchFolder folder{"dressup-startup"};
  AppOptions options;
  DataFolderSources sources;
  RecordingLog log;
  int exitCode = -1;
};
}  // namespace

TEST_F(StartupTest, MakesTheDataFolderOfTheAppIdAndNamesItOnce) {
  std::unique_ptr<Startup> started = Start();
  ASSERT_TRUE(started) << ::testing::PrintToString(log.Texts(LogLevel::Error));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(started->files->PersistentDataPath(), data());
  EXPECT_TRUE(fs::is_directory(data()));
  EXPECT_EQ(log.Count("Data folder: " + data()), 1);
  ASSERT_EQ(started->build.size(), 1u);
  EXPECT_EQ(started->build[0].name, "A");
}

TEST_F(StartupTest, WithoutAnyHomeTheGameDoesNotStartInTheCurrentFolder) {
  sources = {"", std::nullopt, ""};
  EXPECT_FALSE(Start());
  EXPECT_EQ(exitCode, 1);
  EXPECT_TRUE(log.Contains("No data folder"))
      << ::testing::PrintToString(log.Texts(LogLevel::Error));
  EXPECT_TRUE(log.Contains("--data-dir"));
}

TEST_F(StartupTest, AConfigurationThatCannotBeUsedStopsTheStartBeforeTheDataFolder) {
  struct Case {
    const char* what;
    const char* config;
    std::vector<ConfigOverride> overrides;
    int exitCode;
    const char* logged;
  } cases[] = {
      {"an unsafe app id", R"({"app": {"id": "../x"}})", {}, 1, "not a reverse-domain"},
      {"--set of a missing key",
       R"({"app": {"id": "a.b"}})",
       {{"app.name", "x"}},
       2,
       "has no value app.name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("assets/config.json", c.config);
    options.configOverrides = c.overrides;
    EXPECT_FALSE(Start());
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_FALSE(log.Contains("Data folder:"));
  }
}

TEST_F(StartupTest, AConfigurationValueNestedTooDeepIsSkippedAlsoWhenARunOverridesAnother) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  Write("assets/config.json",
        R"({"app": {"id": "com.example.startup", "title": "T", "deep": )" + deep + "}}");
  options.configOverrides = {{"app.title", "Overridden"}};
  std::unique_ptr<Startup> started = Start();
  ASSERT_TRUE(started) << ::testing::PrintToString(log.Texts(LogLevel::Error));
  EXPECT_EQ(started->config->GetString("app.title", ""), "Overridden");
  EXPECT_TRUE(log.Contains("app.deep is nested too deep to be read; skipped"));
}

// A kill between staging the settings and completing the write leaves a staged file; once its
// pid belonged to another process, which kept it past later starts, and when that process ended
// the next start put the old settings back (a crown total of 50 became 1).
TEST_F(StartupTest, AStagedSettingsFileOlderThanTheSettingsIsRemovedNotTaken) {
  const std::string settings = Settings(), staged = StagedOfAnEndedRun(0);
  {
    DiskFileSystem files(data());
    FileSettings early(settings, files, log);
    early.SetInt("crowns", 1);
    early.Save();
    fs::copy_file(settings, staged);
    early.SetInt("crowns", 50);
    early.Save();
  }
  // Written long after the settings, as a file kept by a pid still in use would look.
  fs::last_write_time(staged, fs::file_time_type::clock::now() + std::chrono::hours(1));
  std::unique_ptr<Startup> started = Start();
  ASSERT_TRUE(started);
  EXPECT_EQ(started->settings->GetInt("crowns", 0), 50);
  EXPECT_FALSE(fs::exists(staged));
  EXPECT_TRUE(log.Contains("removed an older or cut-short unfinished write"));
}

TEST_F(StartupTest, AStagedSettingsFileNewerThanTheSettingsIsTaken) {
  const std::string settings = Settings(), staged = StagedOfAnEndedRun(3);
  {
    DiskFileSystem files(data());
    FileSettings run(settings, files, log);
    run.SetInt("crowns", 7);
    run.Save();
    const std::string before = ReadRegularFile(settings, nullptr).value_or("");
    run.SetInt("crowns", 8);
    run.Save();
    // The last write was staged and the run killed before it was completed.
    fs::rename(settings, staged);
    std::ofstream(settings) << before;
  }
  fs::last_write_time(staged, fs::file_time_type::clock::now() - std::chrono::hours(1));
  std::unique_ptr<Startup> started = Start();
  ASSERT_TRUE(started);
  EXPECT_EQ(started->settings->GetInt("crowns", 0), 8);
  EXPECT_FALSE(fs::exists(staged));
  EXPECT_TRUE(log.Contains("completed the last run's unfinished write"));
}
