// Files move between the game and a real .NET binary formatter (Mono) in both directions, and
// our writer produces the formatter's very bytes for the same list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ListStream.h"
#include "peer/DotNetPeer.h"
#include "Scripts/save/OutfitFile.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using save::OutfitData;
using save_test::DotNetPeer;
using save_test::SampleOutfits;

// The library name is part of the list's class name, next to 110 other characters. OtherLibrary
// makes 122, which fits a one-byte length (up to 127); the 20 letters of kLong make 130, which
// does not.
const std::string kOurs{save::kGameLibraryName};
const std::string kOther = "OtherLibrary";
const std::string kLong = "ALongerLibraryName19";  // the list's name then needs 2 length bytes

// What the peer reports about a list it has read: the element count, the length of the backing
// array, the list's change counter and the elements.
struct PeerList {
  int size = 0;
  int capacity = 0;
  int version = 0;
  std::vector<OutfitData> outfits;
};

// Lists cross between the two sides as files in a temporary folder: the peer runs with a command
// and a path, and its printed output is parsed back. Without a usable peer, SetUp() skips the test
// before its body runs.
class InteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = DotNetPeer::Unavailable()) GTEST_SKIP() << "no .NET peer: " << *why;
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("outfit-interop-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // With an error code passed in, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // `define` compiles a variant of the peer's outfit class (see OutfitPeer.cs).
  static const DotNetPeer& Peer(const std::string& library, const std::string& define = "") {
    static std::map<std::string, std::unique_ptr<DotNetPeer>> peers;
    // The first request for a key inserts a null pointer, which the next line fills. The map is
    // static, so later tests in the same process reuse the peer for that library and define.
    auto& peer = peers[library + "/" + define];
    if (!peer) peer = std::make_unique<DotNetPeer>(library, define);
    return *peer;
  }

  std::string PeerWrites(const std::string& library, int count, int capacity, int removals,
                         const std::string& define = "") {
    const fs::path file = folder_ / "peer.save";
    std::string output;
    const DotNetPeer& peer = Peer(library, define);
    const int status = peer.Run({"write", file.string(), std::to_string(count),
                                 std::to_string(capacity), std::to_string(removals)},
                                output);
    EXPECT_EQ(status, 0) << peer.Error();
    return ReadFile(file);
  }

  // Only ever given files our reader accepted: the peer's reader aborts
  // the whole runtime on some malformed input.
  PeerList PeerReads(const std::string& library, const std::string& bytes) {
    const fs::path file = folder_ / "ours.save";
    WriteFile(file, bytes);
    std::string output;
    EXPECT_EQ(Peer(library).Run({"read", file.string()}, output), 0) << Peer(library).Error();
    std::istringstream lines(output);
    PeerList list;
    lines >> list.size >> list.capacity >> list.version;
    // The peer prints the fields of each outfit in the order of kOutfitFields, so that order is
    // part of the format between the two.
    for (int k = 0; k < list.size; ++k) {
      OutfitData outfit;
      for (auto field : save::kOutfitFields) lines >> outfit.*field;
      list.outfits.push_back(outfit);
    }
    // A failed extraction leaves the stream failed, so this one check covers every number read
    // above.
    EXPECT_TRUE(lines) << output;
    return list;
  }

  fs::path folder_;
};

TEST_F(InteropTest, PeerReadsOurFiles) {
  struct Case {
    std::string library;
    int count;
    save::EncodeOptions options;
    int capacity;
    int version;
  };
  // With default options the writer has to imitate a list grown by Add: capacity starts at 4 and
  // doubles, so 3 outfits give 4 and 1000 give 1024, and the version equals the number of adds.
  const Case cases[] = {
      {kOurs, 0, {}, 0, 0},
      {kOurs, 1, {}, 4, 1},
      {kOurs, 3, {}, 4, 3},
      {kOurs, 1000, {}, 1024, 1000},
      {kOurs, 3, {.capacity = 300, .version = 17}, 300, 17},
      {kOther, 3, {.librarySimpleName = kOther}, 4, 3},
      {kLong, 2, {.librarySimpleName = kLong}, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library + " " + std::to_string(c.count));
    const auto outfits = SampleOutfits(c.count);
    const std::string bytes = save::EncodeOutfits(outfits, c.options);
    // Keeps PeerReads() to its precondition: bytes that our own reader rejects never reach the
    // peer.
    ASSERT_TRUE(save::DecodeOutfits(bytes).ok);
    const PeerList list = PeerReads(c.library, bytes);
    EXPECT_EQ(list.size, c.count);
    EXPECT_EQ(list.capacity, c.capacity);
    EXPECT_EQ(list.version, c.version);
    EXPECT_EQ(list.outfits, outfits);
  }
}

TEST_F(InteropTest, WeReadPeerFilesAndWriteTheSameBytes) {
  struct Case {
    std::string library;
    int count;
    int capacity;  // -1: new List<T>() grown by Add
    int removals;  // RemoveAt(0) calls after the adds
  };
  // The capacities vary the run of empty slots after the outfits: 3 in 4 leaves one, 3 in 5 leaves
  // two, and 2 in 258 leaves 256, one more than a single-byte count can hold.
  const Case cases[] = {
      {kOurs, 0, -1, 0}, {kOurs, 1, -1, 0},  {kOurs, 3, -1, 0}, {kOurs, 1000, -1, 0},
      {kOurs, 3, 5, 0},  {kOurs, 2, 258, 0}, {kOurs, 0, 7, 0},  {kOurs, 5, -1, 2},
      {kOurs, 2, -1, 2}, {kOther, 3, -1, 0}, {kLong, 2, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library + " count " + std::to_string(c.count) + " capacity " +
                 std::to_string(c.capacity) + " removals " + std::to_string(c.removals));
    const std::string peerBytes = PeerWrites(c.library, c.count, c.capacity, c.removals);
    ASSERT_FALSE(peerBytes.empty());

    auto all = SampleOutfits(c.count);
    // RemoveAt(0) takes from the front, so the first `removals` samples are the ones missing.
    const std::vector<OutfitData> expected(all.begin() + c.removals, all.end());
    const auto decoded = save::DecodeOutfits(peerBytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.outfits, expected);
    EXPECT_EQ(decoded.trailingBytes, 0u);

    // The same list, library, capacity and change count give the same bytes.
    save::EncodeOptions options{.librarySimpleName = c.library};
    // Such a list cannot be derived from its size alone. Five adds and two removals leave 3
    // outfits, but capacity 8 and version 7, where the defaults would give 4 and 3. The peer is
    // asked for both numbers; plainly grown lists test the defaults instead.
    if (c.capacity >= 0 || c.removals > 0) {
      const PeerList shape = PeerReads(c.library, peerBytes);
      options.capacity = shape.capacity;
      options.version = shape.version;
    }
    EXPECT_EQ(save::EncodeOutfits(expected, options), peerBytes);
  }
}

// A peer whose outfit has a member fewer (a game from before a category) or one more (a later
// game's): its files read by member name, and what we write back holds today's members, which
// today's peer reads as the same list.
TEST_F(InteropTest, WeReadPeerFilesWithAMemberFewerOrMore) {
  for (const std::string define : {"WITHOUT_VEST", "WITH_BAG"}) {
    SCOPED_TRACE(define);
    std::string output;
    ASSERT_EQ(Peer(kOurs, define).Run({"fields"}, output), 0) << Peer(kOurs, define).Error();
    std::vector<std::string> fields;
    std::istringstream names(output);
    for (std::string name; names >> name;) fields.push_back(name);
    // Today's outfit has 15 fields, so 14 or 16 proves that the define really changed the peer's
    // class.
    EXPECT_EQ(fields.size(), define == "WITH_BAG" ? 16u : 14u) << output;

    for (int count : {1, 3, 1000}) {
      SCOPED_TRACE(count);
      const std::string peerBytes = PeerWrites(kOurs, count, -1, 0, define);
      ASSERT_FALSE(peerBytes.empty());
      std::vector<OutfitData> expected(static_cast<std::size_t>(count));
      for (int k = 0; k < count; ++k) {
        // `p` is the position in the peer's own member list, which its sample values are based on.
        // Without the vest, later members move down by one, so our field positions would give the
        // wrong numbers.
        for (std::size_t p = 0; p < fields.size(); ++p) {
          const auto known =
              std::find(save::kOutfitFieldNames.begin(), save::kOutfitFieldNames.end(), fields[p]);
          // The extra member is dropped but still takes up a position, so the members after it
          // keep the right sample values.
          if (known == save::kOutfitFieldNames.end()) continue;
          expected[static_cast<std::size_t>(k)].*save::kOutfitFields[static_cast<std::size_t>(
                                                     known - save::kOutfitFieldNames.begin())] =
              save_test::SampleValue(k, static_cast<int>(p));
        }
      }
      const auto decoded = save::DecodeOutfits(peerBytes);
      ASSERT_TRUE(decoded.ok) << decoded.error;
      EXPECT_EQ(decoded.outfits, expected);
      if (define == "WITHOUT_VEST") {
        EXPECT_EQ(decoded.outfits[0].vestIndex, 0);
      }

      const std::string ours = save::EncodeOutfits(decoded.outfits);
      // This peer is built without the define, so it reads the rewritten file with today's
      // members.
      EXPECT_EQ(PeerReads(kOurs, ours).outfits, expected);
    }
  }
}

}  // namespace
