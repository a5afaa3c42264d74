// The data folder on disk: a write is all or nothing, even when the disk fills up or the game
// is killed in the middle of it; a file kept aside is never overwritten; the temporary files of
// writes cut short are removed at the next start, and nothing else is.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "tests/support/Files.h"
#include "engine/DiskFileSystem.h"

namespace fs = std::filesystem;

namespace {
// Larger than the file-size limit the tests below set, so a write of it is cut short.
constexpr rlim_t kDiskLimit = 64 * 1024;

// Gives each test a scratch folder of its own and a file system working on it. Most tests write
// through `files` but look at the result straight from the disk with ReadBack and Names, so a
// temporary file left behind shows up as an extra name.
class DiskFileSystemTest : public ::testing::Test {
 protected:
  // Members are initialised in the order declared: `dir` refers into `scratch`, and `files` is
  // built from `dir`, so these three must stay in this order.
  ScratchFolder scratch{"dressup-disk"};
  const fs::path& dir = scratch.path();
  DiskFileSystem files{dir.string()};
  std::string Path(const std::string& name = "settings.json") const {
    return (dir / name).string();
  }
  std::string ReadBack(const std::string& name) const { return ReadFile(dir / name); }
  // Lists only what lies directly in the folder, files and folders alike, not what is inside
  // subfolders.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Files may grow no larger than kDiskLimit from here on, as on a nearly full disk.
  static void LimitFileSize() {
    // Sets the hard limit along with the soft one, which an ordinary process cannot raise again.
    // Call it only in the child process of a death test, or the rest of the run would be limited
    // too.
    const rlimit limit{kDiskLimit, kDiskLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
};

std::string Big() {
  // 4 * 65,536 = 262,144 bytes, four times what the limit lets through.
  return std::string(4 * kDiskLimit, 'n');
}
}  // namespace

TEST_F(DiskFileSystemTest, AWriteReplacesTheWholeFileAndLeavesNothingElse) {
  std::string error;
  // Goes from short to empty to large to two bytes, so bytes surviving from a longer earlier
  // content would show.
  for (const std::string& content :
       {std::string("{\"a\": 1}"), std::string(), Big(), std::string("{}")}) {
    ASSERT_TRUE(files.WriteAtomically(Path(), content, &error)) << error;
    EXPECT_EQ(ReadBack("settings.json"), content);
    EXPECT_EQ(Names(), std::set<std::string>{"settings.json"});
  }
}

// With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the process,
// so the code that handles the failure gets to run. The child exits with 7 only if the write
// returned false and the reason begins as expected; with 1 otherwise.
TEST_F(DiskFileSystemTest, AWriteTheFullDiskCutsShortLeavesTheOldFileAndNoTemporaryFile) {
  std::string error;
  ASSERT_TRUE(files.WriteAtomically(Path(), "old", &error)) << error;
  // In a child process, which alone gets the limit; it reports what the write returned.
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_IGN);
        LimitFileSize();
        std::string reason;
        const bool written = files.WriteAtomically(Path(), Big(), &reason);
        const bool told = reason.rfind(Path() + ": cannot write: File too large", 0) == 0;
        ::_exit(!written && told ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(ReadBack("settings.json"), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"settings.json"});
}

// Here SIGXFSZ keeps its default action and kills the child inside the write, so no cleanup code
// of its own can run. The child reaches its _exit(0) only if the write returns, and that fails the
// expectation.
TEST_F(DiskFileSystemTest, AKillInTheMiddleOfAWriteLeavesTheOldFileAndTheNextStartClearsUp) {
  std::string error;
  ASSERT_TRUE(files.WriteAtomically(Path(), "old", &error)) << error;
  // The system ends the child at the limit, half-way through writing its temporary file.
  EXPECT_EXIT(
      {
        LimitFileSize();
        std::string ignored;
        files.WriteAtomically(Path(), Big(), &ignored);
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(ReadBack("settings.json"), "old");
  std::set<std::string> left = Names();
  // With exactly two names in a set at least one differs from settings.json, so the search below
  // finds something to dereference.
  ASSERT_EQ(left.size(), 2u);
  const std::string temporary = *std::find_if(
      left.begin(), left.end(), [](const auto& name) { return name != "settings.json"; });
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(temporary.rfind("settings.json.tmp-", 0), 0u) << temporary;
  // Exactly 65,536 of the 262,144 bytes arrived before the signal.
  EXPECT_EQ(ReadBack(temporary).size(), kDiskLimit) << "the kill came in the middle of it";

  // The child has ended by now, so the pid in the temporary file's name belongs to no running
  // process and the file counts as stale.
  EXPECT_EQ(files.RemoveStaleTemporaryFiles(), std::vector<std::string>{Path(temporary)});
  EXPECT_EQ(Names(), std::set<std::string>{"settings.json"});
  ASSERT_TRUE(files.WriteAtomically(Path(), "new", &error)) << error;
  EXPECT_EQ(ReadBack("settings.json"), "new");
}

TEST_F(DiskFileSystemTest, FilesKeptAsideAreNeverOverwritten) {
  // Kept aside by earlier runs (the first under the name that saved looks once used).
  std::ofstream(Path("outfits_planner.save.unreadable")) << "oldest";
  // Takes number 2 in advance, to leave a gap in the numbering that the moves below must step
  // over.
  std::ofstream(Path("outfits_planner.save.unreadable-2")) << "older";
  const std::string path = Path("outfits_planner.save");
  // The first move finds 1 free; the second finds 1 and 2 taken and gets 3; the third gets 4. The
  // name without a number does not count as 1.
  const char* expected[] = {"outfits_planner.save.unreadable-1",
                            "outfits_planner.save.unreadable-3",
                            "outfits_planner.save.unreadable-4"};
  std::string error;
  for (int k = 0; k < 3; ++k) {
    // The stream is a temporary that closes at the end of the statement, so the contents are on
    // disk before the move.
    std::ofstream(path) << "bad " << k;
    const auto aside = files.MoveAside(path, &error);
    ASSERT_TRUE(aside) << error;
    EXPECT_EQ(*aside, Path(expected[k]));
    EXPECT_FALSE(fs::exists(path));
  }
  // Read only after all three moves, so that a later move overwriting an earlier file would be
  // caught.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ReadBack(expected[k]), "bad " + std::to_string(k));
  EXPECT_EQ(ReadBack("outfits_planner.save.unreadable"), "oldest");
  EXPECT_EQ(ReadBack("outfits_planner.save.unreadable-2"), "older");

  // A folder cannot be linked; it is renamed to a free name all the same.
  fs::create_directory(path);
  const auto folder = files.MoveAside(path, &error);
  ASSERT_TRUE(folder) << error;
  // Numbers 1 to 4 are taken by now, and a folder draws from the same numbering as the files.
  EXPECT_EQ(*folder, Path("outfits_planner.save.unreadable-5"));
  EXPECT_TRUE(fs::is_directory(*folder));

  // The folder has just been moved away, so nothing is left under this name and the call has to
  // report that.
  EXPECT_FALSE(files.MoveAside(path, &error));
  EXPECT_EQ(error, path + ": cannot move aside: No such file or directory");
}

TEST_F(DiskFileSystemTest, OnlyTheGamesOwnLeftoversOfDeadProcessesGo) {
  // A pid that no process has: past the kernel's largest.
  const std::string dead = "4194305";
  // The parent is another process that is still running, so its pid stands for a second game in
  // the middle of a save.
  const std::string alive = std::to_string(::getppid());
  const std::set<std::string> stale = {"settings.json.tmp-" + dead, "leaderboards.txt.tmp-" + dead,
                                       "outfits_planner.save.tmp-" + dead,
                                       // as earlier releases named them
                                       "outfits_planner.save.tmp", "outfits_planner_Prom.save.tmp"};
  // Each name misses one condition for removal: the pid is running, it is not a number, no file
  // name comes before the suffix, the name is not one the game writes, or the entry is a folder.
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
    // The trailing slash is only this table's mark for a folder; the entry itself is made without
    // it.
    if (name.back() == '/')
      fs::create_directory(dir / name);
    else
      std::ofstream(dir / name) << "x";
  }
  std::set<std::string> removedNames;
  for (const std::string& path : files.RemoveStaleTemporaryFiles())
    removedNames.insert(fs::path(path).filename().string());
  // Comparing whole sets catches a stale file missed as well as a file removed by mistake.
  EXPECT_EQ(removedNames, stale);
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  // A data folder that does not exist yet gives an empty list and no exception.
  EXPECT_TRUE(DiskFileSystem((dir / "missing").string()).RemoveStaleTemporaryFiles().empty());
}

TEST_F(DiskFileSystemTest, LeftoversGoInEveryFolderUnderTheDataFolderButNotThroughLinks) {
  const std::string dead = "4194305";
  fs::create_directories(dir / "cache/art");
  ScratchFolder elsewhere("dressup-elsewhere");
  fs::create_directory_symlink(elsewhere.path(), dir / "link");
  // This name is removed when it lies under the data folder, as the list below shows, so it
  // survives here only because the link is not followed.
  std::ofstream(elsewhere / "sizes.txt.tmp") << "x";
  // The second name has a further number after the pid, and the last has digits directly after
  // ".tmp"; both forms have to be recognised.
  const std::set<std::string> stale = {"cache/art/sizes.txt.tmp-" + dead,
                                       "cache/art/0123_4x4.art.tmp-" + dead + "-7",
                                       // as earlier releases named the art cache's
                                       "cache/art/sizes.txt.tmp", "cache/art/0123_4x4.art.tmp12"};
  // The third name is like a stale one but has this process's own pid; the last has a letter where
  // a stale one has digits.
  const std::set<std::string> kept = {
      "cache/art/0123_4x4.art", "cache/art/sizes.txt",
      "cache/art/0123_4x4.art.tmp-" + std::to_string(::getpid()) + "-1",  // a write under way
      "cache/art/x.art.tmpA"};
  for (const std::string& name : stale) std::ofstream(dir / name) << "x";
  for (const std::string& name : kept) std::ofstream(dir / name) << "x";
  std::set<std::string> removed;
  // Compared relative to the data folder, since the bare file name would not tell which folder a
  // file was removed from.
  for (const std::string& path : files.RemoveStaleTemporaryFiles())
    removed.insert(fs::relative(path, dir).string());
  EXPECT_EQ(removed, stale);
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(elsewhere / "sizes.txt.tmp"));
}

TEST_F(DiskFileSystemTest, AFileWrittenInPiecesIsTheirSumAndAProducerThatGivesUpChangesNothing) {
  std::string error;
  ASSERT_TRUE(files.WriteAtomicallyInPieces(
      Path(),
      [](const IFileSystem::PieceSink& sink) {
        // The empty piece must add nothing and must not be taken for the end of the contents.
        for (const char* piece : {"{\"a\"", "", ": 1", "}"}) sink(piece);
      },
      &error))
      << error;
  EXPECT_EQ(ReadBack("settings.json"), "{\"a\": 1}");
  EXPECT_THROW(files.WriteAtomicallyInPieces(
                   Path(),
                   [](const IFileSystem::PieceSink& sink) {
                     // One piece is handed over before the throw, so there is something begun to
                     // be undone. The exception itself must reach the caller instead of becoming a
                     // false return.
                     sink("half");
                     throw std::invalid_argument("refused");
                   },
                   &error),
               std::invalid_argument);
  EXPECT_EQ(ReadBack("settings.json"), "{\"a\": 1}");
  EXPECT_EQ(Names(), std::set<std::string>{"settings.json"});
}

// Large enough that it is flushed while it is written (engine/FlushWhileWriting.h), in pieces
// of uneven sizes with bytes that show any piece lost, repeated or moved.
std::vector<std::string> LargeInPieces() {
  std::vector<std::string> pieces;
  // One round of these sizes makes 3,450,602 bytes. The loop ends in the third round, after 18
  // pieces and 8,253,877 bytes, the first total to reach 7 MiB (7,340,032).
  const std::size_t sizes[] = {1, 4096, 300000, 1 << 20, 777, 0, 2 << 20};
  std::uint32_t next = 12345;
  for (std::size_t total = 0, k = 0; total < (7u << 20); ++k) {
    std::string piece(sizes[k % std::size(sizes)], '\0');
    // A generator with a fixed start, so every run writes the same bytes. The top eight bits are
    // used because the low bits of such a generator repeat after short periods; the unsigned
    // arithmetic wraps by definition.
    for (char& c : piece) c = static_cast<char>((next = next * 1103515245u + 12345u) >> 24);
    // The size is added before the piece is moved from, as its size is not to be relied on
    // afterwards.
    total += piece.size();
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

TEST_F(DiskFileSystemTest, ALargeFileFlushedAsItIsWrittenIsTheSameAndOneCutShortLeavesTheOld) {
  const std::vector<std::string> pieces = LargeInPieces();
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  // Makes a producer that throws once at least `bytes` have been handed over and another piece is
  // due. With 5 MiB (5,242,880) it gives up after 14 pieces, at 6,901,204 bytes; with the full
  // size the pieces run out first and it never throws. `bytes` is captured by value because the
  // inner lambda outlives this call.
  const auto writeUpTo = [&pieces](std::size_t bytes) {
    return [&pieces, bytes](const IFileSystem::PieceSink& sink) {
      std::size_t written = 0;
      for (const std::string& piece : pieces) {
        if (written >= bytes) throw std::invalid_argument("refused");
        sink(piece);
        written += piece.size();
      }
    };
  };
  std::string error;
  ASSERT_TRUE(files.WriteAtomically(Path("looks.save"), "old", &error)) << error;
  // A producer that gives up well past the first flush.
  EXPECT_THROW(files.WriteAtomicallyInPieces(Path("looks.save"), writeUpTo(5u << 20), &error),
               std::invalid_argument);
  EXPECT_EQ(ReadBack("looks.save"), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"looks.save"});
  // The disk filling up past the first flush.
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 3u << 20;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string reason;
        const bool written =
            files.WriteAtomicallyInPieces(Path("looks.save"), writeUpTo(whole.size()), &reason);
        const bool told =
            reason.rfind(Path("looks.save") + ": cannot write: File too large", 0) == 0;
        ::_exit(!written && told ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  // The child's limit was 3 MiB (3,145,728 bytes) against 8,253,877 to write, so the failure came
  // in the middle of the contents.
  EXPECT_EQ(ReadBack("looks.save"), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"looks.save"});

  ASSERT_TRUE(files.WriteAtomicallyInPieces(Path("looks.save"), writeUpTo(whole.size()), &error))
      << error;
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, over 8 MB each, when
  // they differ.
  EXPECT_TRUE(ReadBack("looks.save") == whole) << "the file differs from its pieces";
  EXPECT_EQ(Names(), std::set<std::string>{"looks.save"});
}

TEST_F(DiskFileSystemTest, ASecretIsReadableByItsOwnerAloneWhateverWasThereBefore) {
  // The mask keeps the read, write and execute bits of owner, group and others and drops special
  // bits such as setuid.
  const auto rights = [this](const std::string& name) {
    return fs::status(dir / name).permissions() & fs::perms::all;
  };
  // With no bits masked, narrow rights on the secret can come only from the write itself. The
  // umask belongs to the whole process, so it is put back after the writes.
  const mode_t umaskBefore = ::umask(0);  // the most permissive a player's session may set
  std::ofstream(Path("account.json")) << "old";
  fs::permissions(Path("account.json"), fs::perms::all);
  // A leftover temporary file under this process's name keeps its rights through O_CREAT.
  const std::string leftover = Path("account.json") + ".tmp-" + std::to_string(::getpid());
  std::ofstream(leftover) << "left";
  // Both the target and the temporary name now start out open to everyone, so the write can
  // inherit wide rights from neither.
  fs::permissions(leftover, fs::perms::all);
  std::string error;
  ASSERT_TRUE(files.WriteSecretAtomically(Path("account.json"), "token", &error)) << error;
  ASSERT_TRUE(files.WriteAtomically(Path("settings.json"), "{}", &error)) << error;
  ::umask(umaskBefore);
  EXPECT_EQ(ReadBack("account.json"), "token");
  EXPECT_EQ(rights("account.json"), fs::perms::owner_read | fs::perms::owner_write);
  // The ordinary file written under the same umask is readable by others, which shows that the
  // umask was not what protected the secret.
  EXPECT_NE(rights("settings.json") & fs::perms::others_read, fs::perms::none);
  EXPECT_EQ(Names(), (std::set<std::string>{"account.json", "settings.json"}));
}

TEST_F(DiskFileSystemTest, WritesMadeSoonEndInTheNewestContentsWhateverComesBetween) {
  {
    // Hides the fixture's `files` on purpose: this one is destroyed at the end of the block, and
    // the names are checked after that.
    DiskFileSystem files(dir.string());
    std::string error;
    for (int n = 0; n < 40; ++n)
      ASSERT_TRUE(files.WriteAtomicallySoon(Path(), "soon " + std::to_string(n), &error)) << error;
    // A write at once waits for the staged ones, so they can never land after it.
    ASSERT_TRUE(files.WriteAtomically(Path(), "now", &error)) << error;
    // Reads the disk without FinishWrites: a write at once has to be in place when it returns,
    // with all 40 staged ones behind it.
    EXPECT_EQ(ReadBack("settings.json"), "now");
    ASSERT_TRUE(files.WriteAtomicallySoon(Path(), "last", &error)) << error;
    ASSERT_TRUE(files.WriteAtomicallySoon(Path("other.json"), "other", &error)) << error;
    // Asks the file system and not the disk, as the staged write may not have reached its final
    // name yet.
    EXPECT_EQ(*files.Read(Path(), &error), "last") << "what was written is what is read";
    // Needed before ReadBack, which goes past the file system and sees only what is already in
    // place.
    files.FinishWrites();
    EXPECT_EQ(ReadBack("settings.json"), "last");
    EXPECT_EQ(ReadBack("other.json"), "other");
  }
  // The empty files made ahead for the next writes go with the file system.
  EXPECT_EQ(Names(), (std::set<std::string>{"settings.json", "other.json"}));
}

TEST_F(DiskFileSystemTest, AStagedWriteThatCannotCompleteIsToldByTheNextAndNeverComesBackLater) {
  std::string error;
  {
    DiskFileSystem files(dir.string());
    // The target is a folder: the staged file is made, its rename fails.
    fs::create_directories(dir / "settings.json" / "in-the-way");
    // True even though the target cannot be replaced: the call returns before the outcome of the
    // rename is known.
    ASSERT_TRUE(files.WriteAtomicallySoon(Path(), "first", &error)) << error;
    files.FinishWrites();
    int stagedWithContents = 0;
    // Each match adds 1. The check for a regular file comes first, so the folder in the way is
    // never read as a file.
    for (const auto& entry : fs::directory_iterator(dir))
      stagedWithContents += entry.is_regular_file() && ReadBack(entry.path().filename()) == "first";
    EXPECT_EQ(stagedWithContents, 1) << "the staged file stays, the newest contents there are";
    // The failure of "first" is reported here, by the next call for the same path, which is why
    // this one returns false.
    EXPECT_FALSE(files.WriteAtomicallySoon(Path(), "second", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;

    fs::remove_all(dir / "settings.json");
    ASSERT_TRUE(files.WriteAtomicallySoon(Path(), "third", &error)) << error;
    files.FinishWrites();
    EXPECT_EQ(ReadBack("settings.json"), "third");
  }
  // The staged file with "first" is gone too, so no later start can find it and put it over
  // "third".
  EXPECT_EQ(Names(), std::set<std::string>{"settings.json"});
}

TEST_F(DiskFileSystemTest, AStagedWriteIsTakenUpOnlyWhenItRecordsMoreWritesThanTheFile) {
  const std::string dead = "4194305";  // past the kernel's largest pid
  const std::string alive = std::to_string(::getppid());
  // "{N}" records N writes, "{}" none (an earlier release's file); anything else is cut short.
  auto writes = [](const std::string& text) -> std::optional<uint64_t> {
    // "{5" lacks its closing brace and "" is too short, so both count as not whole; without the
    // length check, front() would be called on an empty string.
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
    // "{}" gives 0 and "{12}" gives 12. A file that records nothing is therefore still whole,
    // unlike one cut short.
    return text.size() == 2 ? 0 : std::stoull(text.substr(1, text.size() - 2));
  };
  struct Case {
    const char* what;
    std::string target;                                       // before; "" for none
    // The order in this list sets the file times: the loop below stamps each entry one second
    // later than the one before.
    std::vector<std::pair<std::string, std::string>> staged;  // name, contents; oldest first
    std::string taken;                                        // "" when none is
    std::string after;                                        // the target afterwards
    std::set<std::string> left;
  };
  // A staged file's full name is this, the writer's pid, a dash and a number.
  const std::string mark = "settings.json.staged-";
  // Ties are settled in two ways: a staged "{7}" does not replace a target "{7}", but when both
  // are "{}" the later written wins. In the last case the names that do not fit hold "{9}", which
  // would beat the target's "{1}" if they were considered.
  const std::vector<Case> cases = {
      {"the one that records the most wins, whatever the times say",
       "{3}",
       {{mark + dead + "-1", "{5}"}, {mark + dead + "-0", "{4}"}},
       mark + dead + "-1",
       "{5}",
       {}},
      {"older than the file: removed, also when written later or by a running pid",
       "{7}",
       {{mark + dead + "-0", "{6}"}, {mark + alive + "-0", "{7}"}},
       "",
       "{7}",
       {}},
      {"a newest one cut short by a power cut gives way to the one before",
       "{1}",
       {{mark + dead + "-4", "{4}"}, {mark + dead + "-5", "{5"}, {mark + dead + "-6", ""}},
       mark + dead + "-4",
       "{4}",
       {}},
      {"a file that is not whole loses to any whole staged write",
       "{broken",
       {{mark + dead + "-2", "{2}"}},
       mark + dead + "-2",
       "{2}",
       {}},
      {"and so does a missing one",
       "",
       {{mark + dead + "-2", "{2}"}},
       mark + dead + "-2",
       "{2}",
       {}},
      {"earlier releases' files, which record nothing: the later written wins",
       "{}",
       {{mark + dead + "-9", "{}"}},
       mark + dead + "-9",
       "{}",
       {}},
      {"nothing whole: the file stays", "{1}", {{mark + dead + "-2", "{"}}, "", "{1}", {}},
      {"a running game's unfinished file and other names are not touched",
       "{1}",
       {{mark + alive + "-0", ""},
        {mark + "12ab-0", "{9}"},
        {"settings.json.staged-" + dead, "{9}"},
        {"other.json.staged-" + dead + "-0", "{9}"}},
       "",
       "{1}",
       {mark + alive + "-0", mark + "12ab-0", "settings.json.staged-" + dead,
        "other.json.staged-" + dead + "-0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so each starts by emptying the folder of what the last one
    // left.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    // An hour back, so that the stamps counted up from here stay in the past.
    auto when = fs::file_time_type::clock::now() - std::chrono::hours(1);
    if (!c.target.empty()) {
      std::ofstream(Path()) << c.target;
      fs::last_write_time(Path(), when);
    }
    // Staged files look written after the target, as a pid kept in use leaves them.
    for (const auto& [name, contents] : c.staged) {
      // The temporary stream closes here, before the time is set; a write flushed later would
      // change the time again.
      std::ofstream(dir / name) << contents;
      // In the first case this makes the file with "{4}" the newest, yet "{5}" has to win, so the
      // recorded count goes before the time.
      fs::last_write_time(dir / name, when += std::chrono::seconds(1));
    }
    const auto recovery = files.RecoverStagedWrite(Path(), writes);
    EXPECT_EQ(recovery.taken, c.taken.empty() ? "" : Path(c.taken));
    EXPECT_TRUE(recovery.error.empty()) << recovery.error;
    EXPECT_EQ(ReadBack("settings.json"), c.after);
    std::set<std::string> left = Names();
    // The target was checked on its own above and `left` lists only the other files, so its name
    // is taken out; erasing a name that is absent does nothing.
    left.erase("settings.json");
    EXPECT_EQ(left, c.left);
  }
}
