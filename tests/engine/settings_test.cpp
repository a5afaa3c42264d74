#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/DiskFileSystem.h"
#include "engine/FileSettings.h"
#include "engine/Headless.h"

namespace fs = std::filesystem;

class FileSettingsTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("dressup-settings-" + std::to_string(::getpid()));
  RecordingLog log;
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path() const { return (dir / "settings.json").string(); }
};

TEST_F(FileSettingsTest, SavedValuesSurviveARestart) {
  DiskFileSystem files(dir.string());
  {
    FileSettings s(Path(), files, log);
    EXPECT_FALSE(s.HasKey("crowns"));
    EXPECT_EQ(s.GetInt("crowns", 1), 1);
    s.SetInt("crowns", 8);
    s.SetInt("Muted", 7);
    s.Save();
  }
  FileSettings again(Path(), files, log);
  EXPECT_EQ(again.GetInt("crowns", 1), 8);
  EXPECT_EQ(again.GetInt("Muted", 0), 7);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileSettingsTest, UnreadableFileIsMovedAsideAndDefaultsApply) {
  DiskFileSystem files(dir.string());
  for (const char* bad : {"{not json", "[1,2]", "{\"crowns\": \"lots\"}"}) {
    std::ofstream(Path()) << bad;
    FileSettings s(Path(), files, log);
    EXPECT_FALSE(s.HasKey("crowns")) << bad;
    EXPECT_FALSE(fs::exists(Path())) << bad;
  }
  // Nothing was destroyed: every bad file is kept under its own name.
  int kept = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    EXPECT_NE(entry.path().filename().string().find("unreadable"), std::string::npos);
    ++kept;
  }
  EXPECT_EQ(kept, 3);
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 3u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("kept as"), std::string::npos);
}

TEST_F(FileSettingsTest, AtomicWriteLeavesNoTemporaryFiles) {
  DiskFileSystem files(dir.string());
  std::string error;
  ASSERT_TRUE(files.WriteAtomically(Path(), "{}", &error));
  ASSERT_TRUE(files.WriteAtomically(Path(), "{\"a\": 1}", &error));
  int count = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++count;
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(files.WriteAtomically((dir / "missing" / "x.json").string(), "{}", &error));
  EXPECT_NE(error.find("cannot"), std::string::npos);
}

TEST(HeadlessRestart, SettingsSavedOnQuitSurviveAndUnsavedOnesAfterACrashDoNot) {
  HeadlessRuntime rt;
  rt.settings().SetInt("crowns", 3);
  rt.Restart();
  EXPECT_EQ(rt.settings().GetInt("crowns", 0), 3);
  rt.settings().SetInt("crowns", 4);
  rt.settings().Revert();  // a crash before any save
  EXPECT_EQ(rt.settings().GetInt("crowns", 0), 3);
}
