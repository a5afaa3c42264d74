// Where photos go (the pictures folder of the desktop's conventions) and how they are named
// and written: never over an earlier photo, and a folder that cannot be written says so.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/PhotoFile.h"
#include "engine/PicturesFolder.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {
struct FolderCase {
  const char* what;
  PicturesFolderSources sources;
  const char* path;
  const char* source;
};

// The pictures folder is called Bilder here so that a path read from this text cannot be mistaken
// for the Pictures default under the home folder.
constexpr const char* kUserDirs =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

// The four strings of a row are the command line, the environment value, the text of
// user-dirs.dirs and the home folder. The first usable one wins and is named in source; with none,
// both results are empty. A trailing slash is dropped, as /srv/pics/ shows.
TEST(PicturesFolder, TheCommandLineThenTheEnvironmentThenUserDirsThenHome) {
  const FolderCase cases[] = {
      {"command line first",
       {"/tmp/shots", "/srv/pics", kUserDirs, "/home/ana"},
       "/tmp/shots",
       "--pictures-dir"},
      {"environment", {"", "/srv/pics/", kUserDirs, "/home/ana"}, "/srv/pics", "XDG_PICTURES_DIR"},
      {"environment with $HOME",
       {"", "$HOME/Fotos", "", "/home/ana"},
       "/home/ana/Fotos",
       "XDG_PICTURES_DIR"},
      {"user-dirs.dirs", {"", "", kUserDirs, "/home/ana"}, "/home/ana/Bilder", "user-dirs.dirs"},
      {"a relative environment value is passed over",
       {"", "Pictures", kUserDirs, "/home/ana"},
       "/home/ana/Bilder",
       "user-dirs.dirs"},
      {"home", {"", "", "", "/home/ana/"}, "/home/ana/Pictures", "the home folder"},
      {"nothing at all", {"", "", "", ""}, "", ""},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PicturesFolder folder = ChoosePicturesFolder(c.sources);
    EXPECT_EQ(folder.path, c.path);
    EXPECT_EQ(folder.source, c.source);
  }
  // The value passed over is still named in the result, so a caller can tell that the setting had
  // no effect.
  EXPECT_NE(ChoosePicturesFolder({"", "Pictures", "", "/home/ana"}).ignored.find("Pictures"),
            std::string::npos);
}

// The value must be in double quotes and absolute once $HOME is expanded. $HOME counts only as a
// whole word, so $HOMEWORK is refused, as are other variables, braces and command substitution.
// Leading spaces and a trailing carriage return do no harm.
TEST(PicturesFolder, UserDirsEntriesExpandOnlyHomeAndRefuseWhatAShellWouldRun) {
  const struct {
    const char* line;
    const char* path;  // "" : not taken
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"", "/home/ana/Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME\"", "/home/ana"},
      {"XDG_PICTURES_DIR=\"/data/photos\"", "/data/photos"},
      {"  XDG_PICTURES_DIR=\"/data/my photos\"\r", "/data/my photos"},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", ""},
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"", ""},
      {"XDG_PICTURES_DIR=\"$HOME/`id`\"", ""},
      {"XDG_PICTURES_DIR=\"$HOME/$USER\"", ""},
      {"XDG_PICTURES_DIR=\"${HOME}/Pictures\"", ""},
      {"XDG_PICTURES_DIR=\"Pictures\"", ""},
      {"XDG_PICTURES_DIR=$HOME/Pictures", ""},
      {"#XDG_PICTURES_DIR=\"/commented/out\"", ""},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(PicturesEntryOfUserDirs(std::string(c.line) + "\n", "/home/ana"), c.path);
  }
  // Read as the shell reads it: the last assignment counts.
  EXPECT_EQ(PicturesEntryOfUserDirs("XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/h"),
            "/b");
  // Expanding $HOME to nothing would turn this into /P, a folder at the root of the disk.
  EXPECT_EQ(PicturesEntryOfUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"\n", ""), "");  // no home
}

TEST(PicturesFolder, ShownPathsWriteTheHomeFolderAsATilde) {
  EXPECT_EQ(ShownPath("/home/ana/Pictures", "/home/ana"), "~/Pictures");
  EXPECT_EQ(ShownPath("/home/ana", "/home/ana"), "~");
  // The home folder is a prefix of this text but ends in the middle of a folder name, so a plain
  // prefix comparison would shorten it wrongly.
  EXPECT_EQ(ShownPath("/home/anabel/Pictures", "/home/ana"), "/home/anabel/Pictures");
  // An empty home is a prefix of every path and must not put a tilde before it.
  EXPECT_EQ(ShownPath("/srv/pics", ""), "/srv/pics");
}

// A fixed time, so the file names can be compared exactly. tm_year counts from 1900 and tm_mon
// from 0, so month 4 is written as 05; the one-digit parts show the padding with zeros.
std::tm Moment() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 1;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return t;
}

class PhotoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/photo-file-XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array and
    // holds the folder's path afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // A test may have taken away the right to write here, and without it remove_all could not
    // delete what the folder holds.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
  // Only compared byte for byte with what lands on disk, so it need not be a whole picture.
  const std::vector<unsigned char> png{0x89, 'P', 'N', 'G', 1, 2, 3};
};

TEST_F(PhotoFile, NamesCarryTheMomentAndACountWithinTheSameSecond) {
  EXPECT_EQ(PhotoFileName(Moment(), 1), "look-2026-05-01-090507.png");
  EXPECT_EQ(PhotoFileName(Moment(), 2), "look-2026-05-01-090507-2.png");
  EXPECT_EQ(PhotoFileName(Moment(), 13), "look-2026-05-01-090507-13.png");
}

TEST_F(PhotoFile, APhotoNeverReplacesAnEarlierOneAndTheFolderIsMadeWhenMissing) {
  const fs::path folder = dir / "Pictures" / "new";
  std::ofstream(dir / "placeholder");  // the folder itself does not exist yet
  const SavedPhotoFile first = SavePhotoFile(folder, png, Moment());
  ASSERT_TRUE(first.saved) << first.error;
  EXPECT_EQ(first.path, folder / "look-2026-05-01-090507.png");
  // Someone else's file under the next name is left alone too.
  std::ofstream(folder / "look-2026-05-01-090507-2.png") << "not ours";
  // The same moment again: the plain name is held by the first photo and -2 by the other file, so
  // the count goes on to 3.
  const SavedPhotoFile second = SavePhotoFile(folder, png, Moment());
  ASSERT_TRUE(second.saved) << second.error;
  EXPECT_EQ(second.path, folder / "look-2026-05-01-090507-3.png");
  EXPECT_EQ(ReadFile(folder / "look-2026-05-01-090507-2.png"), "not ours");
  EXPECT_EQ(ReadFile(first.path), std::string(png.begin(), png.end()));
  EXPECT_EQ(ReadFile(second.path), std::string(png.begin(), png.end()));
}

TEST_F(PhotoFile, AFolderThatCannotBeWrittenOrMadeSaysWhyAndLeavesNothing) {
  if (geteuid() == 0) {
    // Root writes anywhere: a folder that is a file stands in for one without permission.
    std::ofstream(dir / "Pictures") << "a file";
    const SavedPhotoFile saved = SavePhotoFile(dir / "Pictures", png, Moment());
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(saved.error.find((dir / "Pictures").string()), std::string::npos) << saved.error;
    EXPECT_EQ(ReadFile(dir / "Pictures"), "a file");
  } else {
    // Reading and searching stay allowed; making a file needs the write right on its folder, which
    // is gone.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const SavedPhotoFile saved = SavePhotoFile(dir, png, Moment());
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(saved.error.find("Permission denied"), std::string::npos) << saved.error;
  }
  // Fails in both branches: as root, Pictures is a file and can hold no folder; otherwise the
  // parent refuses new entries.
  const SavedPhotoFile below = SavePhotoFile(dir / "Pictures" / "deeper", png, Moment());
  EXPECT_FALSE(below.saved);
  EXPECT_NE(below.error.find("cannot make the folder"), std::string::npos) << below.error;
}

TEST_F(PhotoFile, KeptPhotosNameTheirFolderForThePlayerAndTheirFileForTheLog) {
  // The temporary folder plays the home folder, which is why the place shown begins with a tilde
  // while the file keeps its full path.
  const PhotoResult kept = KeepPhotoInFolder((dir / "Pictures").string(), dir.string(), png);
  ASSERT_TRUE(kept.saved) << kept.error;
  EXPECT_EQ(kept.place, "~/Pictures");
  EXPECT_EQ(fs::path(kept.file).parent_path(), dir / "Pictures");
  EXPECT_TRUE(fs::exists(kept.file));
  // An empty path is what choosing a folder gives when no source is usable; it has to end in an
  // error text.
  const PhotoResult nowhere = KeepPhotoInFolder("", dir.string(), png);
  EXPECT_FALSE(nowhere.saved);
  EXPECT_FALSE(nowhere.error.empty());
}
}  // namespace
