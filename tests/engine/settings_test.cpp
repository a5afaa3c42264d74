/*
 * Checks how integer settings are loaded from and saved to a JSON file, including damaged files
 * and failing writes. Most tests write or save settings.json in a scratch folder, build a
 * FileSettings over it, then build a second one to see what really reached the disk. The log is
 * part of the contract: tests count its lines by level and check their wording. The last test goes
 * through the headless runtime instead, to tell a restart from a crash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ScratchFolder.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSettings.h"
#include "tests/support/Headless.h"

namespace fs = std::filesystem;

class FileSettingsTest : public ::testing::Test {
 protected:
  ScratchFolder scratch{"dressup-settings"};
  // Must stay below scratch: members are initialised in order of declaration, and this refers to
  // the path scratch holds.
  const fs::path& dir = scratch.path();
  RecordingLog log;
  std::string Path() const { return (dir / "settings.json").string(); }
};

TEST_F(FileSettingsTest, SavedValuesSurviveARestart) {
  DiskFileSystem files(dir.string());
  {
    // The inner scope ends this object before the next one opens the file, so the second can know
    // the values only from disk.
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
  // A first start without a file is normal and must log nothing.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileSettingsTest, UnreadableFileIsMovedAsideAndDefaultsApply) {
  DiskFileSystem files(dir.string());
  // The first is not JSON at all; the other two are valid JSON but not an object, and are treated
  // the same way.
  for (const char* bad : {"{not json", "[1,2]", "\"crowns\""}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // settings read it.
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
  // Three bad files in a row had the same name, so a fixed name for the set-aside copy would have
  // left only the last.
  EXPECT_EQ(kept, 3);
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 3u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("kept as"), std::string::npos);
}

TEST_F(FileSettingsTest, KeysWithoutAnIntegerAreSkippedAndEveryOtherKeyIsKept) {
  DiskFileSystem files(dir.string());
  const std::string original =
      R"({"crowns":7,"HasRated":1,"ads":true,"Muted":"yes","RateCount":2.5,"big":4294967296})";
  std::ofstream(Path()) << original;
  {
    FileSettings s(Path(), files, log);
    EXPECT_EQ(s.GetInt("crowns", 0), 7);
    EXPECT_EQ(s.GetInt("HasRated", 0), 1);
    // A boolean, a string, a fraction and 2^32, which is too large for a 32-bit int. None is
    // converted, rounded or truncated; the key counts as absent.
    for (const char* skipped : {"ads", "Muted", "RateCount", "big"})
      EXPECT_FALSE(s.HasKey(skipped)) << skipped;
    // Loading has already written the kept keys back, so no change is waiting to be saved.
    EXPECT_FALSE(s.dirty());
  }
  // One warning per skipped key, naming it, and one for the file.
  const auto warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 5u);
  for (const char* skipped : {"'ads'", "'Muted'", "'RateCount'", "'big'"})
    EXPECT_TRUE(log.Contains(skipped)) << skipped;
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_NE(warnings.back().find("every other key is kept"), std::string::npos) << warnings.back();

  // The kept keys are on disk at once under the usual name, the original is kept aside whole.
  FileSettings again(Path(), files, log);
  EXPECT_EQ(again.GetInt("crowns", 0), 7);
  EXPECT_EQ(again.GetInt("HasRated", 0), 1);
  EXPECT_FALSE(again.HasKey("ads"));
  std::ifstream aside(Path() + ".unreadable-1");
  std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
  // The copy matches byte for byte, so the values that were skipped can still be recovered from
  // it.
  EXPECT_EQ(kept, original);
}

// A value nested 100,000 levels deep once overflowed the stack while its warning was written, on
// every launch; a megabyte-long one made a megabyte of log.
TEST_F(FileSettingsTest, AValueTooDeepOrTooLongIsSkippedWithAShortLineAndTheOtherKeysKept) {
  DiskFileSystem files(dir.string());
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string longText = "\"" + std::string(1 << 20, 'x') + "\"";
  // The last key is itself 5000 characters long, so a warning that quoted a key in full would
  // break the length limit below just as a long value would.
  const std::string original = R"({"crowns": 50, "deep": )" + deep + R"(, "long": )" + longText +
                               R"(, "Muted": 1, ")" + std::string(5000, 'k') + R"(": "v"})";
  std::ofstream(Path()) << original;
  {
    FileSettings s(Path(), files, log);
    EXPECT_EQ(s.GetInt("crowns", 0), 50);
    EXPECT_EQ(s.GetInt("Muted", 0), 1);
    EXPECT_FALSE(s.HasKey("deep"));
    EXPECT_FALSE(s.HasKey("long"));
  }
  EXPECT_TRUE(log.Contains("'deep' is nested deeper than")) << log.Texts(LogLevel::Warning)[0];
  EXPECT_TRUE(log.Contains("'long' does not hold an integer"));
  // The three are deep, long and the 5000-character key.
  EXPECT_TRUE(log.Contains("3 keys without an integer"));
  // The limit holds for each line in the log, whatever its level. A failure prints just the first
  // 80 characters.
  for (const auto& line : log.lines())
    EXPECT_LT(line.text.size(), 1000u) << line.text.substr(0, 80);
  std::ifstream aside(Path() + ".unreadable-1");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), original);
  EXPECT_EQ(FileSettings(Path(), files, log).GetInt("crowns", 0), 50);
}

TEST_F(FileSettingsTest, ChangesOfOneFrameAreOneWriteAndUnchangedFramesWriteNothing) {
  FaultyFileSystem files(dir.string());
  FileSettings s(Path(), files, log);
  s.SaveIfChanged();
  EXPECT_EQ(files.writes(), 0);
  s.SetInt("MusicMuted", 1);
  s.SetInt("RateCount", 1);
  s.SetInt("RateCount", 2);
  s.SaveIfChanged();
  EXPECT_EQ(files.writes(), 1);
  s.SaveIfChanged();
  s.SetInt("RateCount", 2);  // the value it already holds
  // Deleting a key that is not there counts as no change, like setting an equal value, so the
  // write count stays at 1.
  s.DeleteKey("absent");
  s.SaveIfChanged();
  EXPECT_EQ(files.writes(), 1);
  FileSettings reread(Path(), files, log);
  EXPECT_EQ(reread.GetInt("RateCount", 0), 2);
  EXPECT_EQ(reread.GetInt("MusicMuted", 0), 1);

  // A failed write is logged once and tried again with the next change, not every frame.
  files.FailWrites();
  s.SetInt("crowns", 3);
  s.SaveIfChanged();
  // The failed attempt counts as the second write. This call must not make a third, although the
  // value never reached the disk.
  s.SaveIfChanged();
  EXPECT_EQ(files.writes(), 2);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  files.FailWrites("");
  // A new value is what sets off the retry; its success clears the dirty state.
  s.SetInt("crowns", 4);
  s.SaveIfChanged();
  EXPECT_EQ(files.writes(), 3);
  EXPECT_FALSE(s.dirty());
}

TEST(HeadlessRestart, SettingsSavedOnQuitSurviveAndUnsavedOnesAfterACrashDoNot) {
  HeadlessRuntime rt;
  rt.settings().SetInt("crowns", 3);
  rt.Restart();
  EXPECT_EQ(rt.settings().GetInt("crowns", 0), 3);
  rt.settings().SetInt("crowns", 4);
  // Drops the unsaved 4 and goes back to the last saved 3, not to the default of 0.
  rt.settings().Revert();  // a crash before any save
  EXPECT_EQ(rt.settings().GetInt("crowns", 0), 3);
}
