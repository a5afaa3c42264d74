// Files that are not what they should be: every error names the file and the system's reason,
// and nothing blocks on a FIFO.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "tests/support/ScratchFolder.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSettings.h"
#include "tests/support/Headless.h"
#include "engine/RegularFile.h"

namespace fs = std::filesystem;

namespace {
// Waits a while for `done`; if it is still blocked (a reader stuck in opening `fifo`), a writer
// opens and closes the FIFO so the reader returns and the test can fail instead of hanging.
template <class T>
bool FinishesPromptly(std::future<T>& done, const std::string& fifo) {
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
  return false;
}
}  // namespace

class FileErrorsTest : public ::testing::Test {
 protected:
  ScratchFolder scratch{"dressup-file-errors"};
  const fs::path& dir = scratch.path();
  RecordingLog log;
  std::string Path(const std::string& name = "settings.json") const {
    return (dir / name).string();
  }
};

TEST_F(FileErrorsTest, OnlyRegularFilesAreReadAndFailuresSayWhy) {
  std::ofstream(Path("plain.json")) << "{}";
  fs::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  struct Case {
    std::string name, expected;
  } cases[] = {{"missing", "cannot open: No such file or directory"},
               {"folder", "not a regular file"},
               {"fifo", "not a regular file"},
               {"plain.json/below", "cannot open: Not a directory"}};
  for (const Case& c : cases) {
    std::string error;
    // A blocking open of the FIFO would hang here for good; run it aside with a deadline.
    auto read =
        std::async(std::launch::async, [&] { return ReadRegularFile(Path(c.name), &error); });
    ASSERT_TRUE(FinishesPromptly(read, Path("fifo"))) << c.name;
    EXPECT_FALSE(read.get()) << c.name;
    EXPECT_EQ(error, Path(c.name) + ": " + c.expected);
  }
  std::string error;
  EXPECT_EQ(ReadRegularFile(Path("plain.json"), &error), "{}");
  EXPECT_TRUE(IsRegularFile(Path("plain.json"), &error));
  EXPECT_FALSE(IsRegularFile(Path("fifo"), &error));
  EXPECT_EQ(error, Path("fifo") + ": not a regular file");
}

TEST_F(FileErrorsTest, SettingsThatAreAFifoOrAFolderAreKeptAsideAndNamedAsSuch) {
  DiskFileSystem files(dir.string());
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "fifo" : "folder");
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (fifo)
      ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
    else
      fs::create_directory(Path());
    log.Clear();
    auto made = std::async(std::launch::async, [&] {
      FileSettings settings(Path(), files, log);
      settings.SetInt("crowns", 2);
      settings.Save();
    });
    ASSERT_TRUE(FinishesPromptly(made, Path()));
    made.get();
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    const std::string line = log.Texts(LogLevel::Error)[0];
    EXPECT_NE(line.find(Path() + ": not a regular file"), std::string::npos) << line;
    EXPECT_EQ(line.find("not a JSON object"), std::string::npos) << line;
    EXPECT_NE(line.find("kept as"), std::string::npos) << line;
    EXPECT_TRUE(fs::is_regular_file(Path()));  // the new settings were written in its place
  }
}

TEST_F(FileErrorsTest, WriteErrorsNameTheFileAndTheSystemsReason) {
  DiskFileSystem files(dir.string());
  std::ofstream(Path("a-file")) << "x";
  // The temporary file's name taken by a folder.
  fs::create_directory(Path() + ".tmp-" + std::to_string(::getpid()));
  struct Case {
    std::string path, reason;
  } cases[] = {{Path("a-file") + "/settings.json", "Not a directory"},
               {Path("missing") + "/settings.json", "No such file or directory"},
               {Path(), "Is a directory"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(files.WriteAtomically(c.path, "{}", &error));
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  FileSettings settings(Path(), files, log);
  settings.SetInt("crowns", 1);
  settings.Save();
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("Is a directory"), std::string::npos)
      << log.Texts(LogLevel::Error)[0];
}
