// The outfit list's stream: what the writer emits and what the reader accepts and rejects.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ListStream.h"
#include "Scripts/save/OutfitFile.h"
#include "tests/support/Files.h"

namespace {

using save::DecodeOutfits;
using save::EncodeOutfits;
using save_test::BuildList;
using save_test::ListShape;
using save_test::SampleOutfits;

// Replaces remove bytes at the offset by insert, which may be of another length, so everything
// after it may shift; offsets taken from the good stream hold only for one splice at a time.
std::string Splice(std::string bytes, std::size_t at, std::size_t remove, std::string insert) {
  return bytes.replace(at, remove, insert);
}

// Little-endian, as the stream holds its integers: 302 is 0x12E and gives 2E 01 00 00. The value
// is made unsigned before the shift, so -1 gives four FF bytes without shifting a negative number.
std::string Int32Bytes(std::int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>(static_cast<std::uint32_t>(value) >> 8 * i);
  return bytes;
}

// Offset of the _items array's length: after the record type, id, kind and rank.
std::size_t ArrayLengthOffset(const std::string& bytes) {
  // Record type 07, id 3, kind 0 for a single-dimension array and rank 1. The search depends on
  // the array having id 3, so it suits the encoder's own streams.
  const std::string arrayStart = std::string("\x07\x03\0\0\0\0\x01\0\0\0", 10);
  const std::size_t at = bytes.find(arrayStart);
  EXPECT_NE(at, std::string::npos);
  return at + arrayStart.size();
}

TEST(OutfitFileTest, RoundTripsListsOfEverySize) {
  for (int count : {0, 1, 2, 3, 4, 5, 255, 1000}) {
    const auto outfits = SampleOutfits(count);
    const auto decoded = DecodeOutfits(EncodeOutfits(outfits));
    ASSERT_TRUE(decoded.ok) << count << ": " << decoded.error;
    EXPECT_EQ(decoded.outfits, outfits) << count;
    EXPECT_EQ(decoded.trailingBytes, 0u);
  }
}

std::string ReadData(const std::string& name) {
  const std::string bytes = ReadFile(std::string(GAME_SOURCE_DIR) + "/tests/save/data/" + name);
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

TEST(OutfitFileTest, ReadsFilesTheDotNetFormatterWrote) {
  // Written by Mono's BinaryFormatter (tests/save/peer): N Adds, optionally to a list made
  // with a capacity, then RemoveAt(0) calls.
  struct Case {
    const char* file;
    int count;
    int removed;
  };
  const Case cases[] = {{"empty.save", 0, 0},          {"one.save", 1, 0},
                        {"three.save", 3, 0},          {"spare-300.save", 2, 0},
                        {"after-removals.save", 5, 2}, {"other-library.save", 3, 0}};
  for (const Case& c : cases) {
    const auto decoded = DecodeOutfits(ReadData(c.file));
    ASSERT_TRUE(decoded.ok) << c.file << ": " << decoded.error;
    const auto all = SampleOutfits(c.count);
    // For after-removals.save this is samples 2, 3 and 4. Parentheses are needed: braces would
    // build a vector holding the two iterators.
    EXPECT_EQ(decoded.outfits, std::vector(all.begin() + c.removed, all.end())) << c.file;
  }
}

TEST(OutfitFileTest, SizeFollowsTheFormattersLayout) {
  // For a library named "Game": 306 bytes of list, library and array records, 283 for the
  // first outfit with its class description, 69 for each further one, 5 per slot reference,
  // then the null runs and the message end.
  const save::EncodeOptions game{"Game"};
  // The 306 bytes already include the one-byte message end, so only the nulls are added: 306 + 283
  // + 2 * 69 + 3 * 5 + 1 = 743, the last 1 being the null in the fourth slot.
  EXPECT_EQ(EncodeOutfits(SampleOutfits(3), game).size(), 743u);
  const std::size_t thousand = 306 + 283 + 69 * 999 + 5 * 1000 + 2;  // 24 nulls: 0D 18
  EXPECT_EQ(EncodeOutfits(SampleOutfits(1000), game).size(), thousand);
}

TEST(OutfitFileTest, WriterMatchesTheHandBuiltStream) {
  // The test builder is the reference for the rejection cases below, so it must agree with
  // the writer when no knob is turned.
  ListShape shape;
  // Three Adds to a new list leave a capacity of 4 and a _version of 3; the encoder's defaults
  // must give both, and the builder is set to the same.
  shape.outfits = SampleOutfits(3);
  shape.arrayLength = 4;
  shape.version = 3;
  EXPECT_EQ(BuildList(shape), EncodeOutfits(shape.outfits));
}

TEST(OutfitFileTest, CapacityAndNullRuns) {
  struct Case {
    int count;
    std::int32_t capacity;
    std::string nulls;  // the bytes between the last slot reference and the first outfit
  };
  // The run is capacity minus count, taken to both sides of 255: 256 - 1 fits a one-byte count,
  // 257 - 1 needs four bytes, and 302 - 2 = 300 is 0x12C, hence 2C 01 00 00.
  const Case cases[] = {
      {3, 4, "\x0A"},
      {3, 5, std::string("\x0D\x02", 2)},
      {1, 256, std::string("\x0D\xFF", 2)},
      {1, 257, std::string("\x0E\x00\x01\x00\x00", 5)},
      {2, 302, std::string("\x0E\x2C\x01\x00\x00", 5)},
  };
  for (const Case& c : cases) {
    const std::string bytes = EncodeOutfits(SampleOutfits(c.count), {.capacity = c.capacity});
    const std::size_t lengthAt = ArrayLengthOffset(bytes);
    EXPECT_EQ(bytes.substr(lengthAt, 4), Int32Bytes(c.capacity));
    // Length, item type (class, name, library), then one reference per outfit.
    const std::size_t nullsAt = lengthAt + 4 + 1 + 17 + 4 + 5 * c.count;
    // The 17 bytes are the item class's name, 16 characters after a length byte; a reference is 5,
    // its record type and a four-byte id. For 3 outfits the nulls start 41 bytes after the
    // length's offset.
    EXPECT_EQ(bytes.substr(nullsAt, c.nulls.size()), c.nulls) << c.capacity;
    const auto decoded = DecodeOutfits(bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.outfits.size(), static_cast<std::size_t>(c.count));
  }
}

TEST(OutfitFileTest, DefaultCapacityGrowsAsAddDoes) {
  // None for an empty list, then 4, doubled until the count fits: 17 outfits go through 4, 8, 16
  // to 32. A count equal to a step, such as 4, does not grow.
  const std::pair<int, std::int32_t> expected[] = {{0, 0}, {1, 4},   {4, 4},
                                                   {5, 8}, {17, 32}, {1000, 1024}};
  for (auto [count, capacity] : expected) {
    const std::string bytes = EncodeOutfits(SampleOutfits(count));
    EXPECT_EQ(bytes.substr(ArrayLengthOffset(bytes), 4), Int32Bytes(capacity)) << count;
  }
}

// A large list is written in pieces as it is encoded: together they are the one stream, with
// spare slots and another library name as well.
TEST(OutfitFileTest, EncodingInPiecesGivesTheSameStream) {
  struct Case {
    int count;
    save::EncodeOptions options;
  } cases[] = {{0, {}},
               {3, {}},
               {9000, {}},
               {9000, {.capacity = 9300}},
               {5000, {.librarySimpleName = "OtherLibrary", .version = 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::string joined;
    std::size_t pieces = 0;
    EncodeOutfits(SampleOutfits(c.count), c.options, [&](std::string_view piece) {
      joined += piece;
      ++pieces;
    });
    EXPECT_EQ(joined, EncodeOutfits(SampleOutfits(c.count), c.options));
    // Holds in both directions: more than one piece exactly when the stream is over 300 KB. The
    // 5000 outfits take about 370,000 bytes and so come in several; lists of 0 and 3 must not be
    // split.
    EXPECT_EQ(pieces > 1, joined.size() > 300 * 1024) << pieces << " pieces";

    // The same list held in parts, empty ones too, is the same stream.
    const std::vector<save::OutfitData> outfits = SampleOutfits(c.count);
    const std::span<const save::OutfitData> whole(outfits);
    // one is 0 for an empty list, which keeps every subspan in range. 3 outfits split as 0, 1, 1,
    // 0, 1 and 9000 as 0, 3000, 1, 0, 5999.
    const std::size_t third = outfits.size() / 3, one = outfits.empty() ? 0 : 1;
    const std::span<const save::OutfitData> parts[] = {whole.first(0), whole.first(third),
                                                       whole.subspan(third, one), whole.first(0),
                                                       whole.subspan(third + one)};
    std::string fromParts;
    EncodeOutfits(parts, c.options, [&](std::string_view piece) { fromParts += piece; });
    EXPECT_EQ(fromParts, joined);
  }
  // The callback fails the test if it is called: the impossible capacity must be refused before
  // the first piece goes out, or a caller writing to a file would already have changed it.
  EXPECT_THROW(EncodeOutfits(SampleOutfits(3), {.capacity = 2}, [](std::string_view) { FAIL(); }),
               std::invalid_argument);
}

// Records encoded apart (on other threads, say), each part from its place in the list, make the
// stream of the whole list when passed through; parts out of their place, records not of their
// outfits' size and parts that add up to another count are refused.
TEST(OutfitFileTest, RecordsEncodedApartMakeTheSameStream) {
  struct Part {
    // first is the index in the whole list of the part's first outfit. It decides the bytes:
    // outfit 0 carries the class description and later ones only refer to it.
    std::size_t first, count;
    std::string records;
  };
  const auto encodeParts = [](const std::vector<save::OutfitData>& outfits,
                              std::vector<std::size_t> cuts) {
    std::vector<Part> parts;
    // The cuts are the ends of the parts, in rising order, and the list's end closes the last one;
    // two equal cuts give an empty part.
    cuts.push_back(outfits.size());
    for (std::size_t begin = 0; const std::size_t end : cuts) {
      // OutfitRecordsSize has to give the exact size, because the encoder writes straight into the
      // buffer. The returned end pointer shows that it filled all of it; an x left behind would
      // show up in the stream.
      Part part{begin, end - begin, std::string(save::OutfitRecordsSize(begin, end - begin), 'x')};
      const std::span<const save::OutfitData> run(outfits.data() + begin, end - begin);
      EXPECT_EQ(save::EncodeOutfitRecords(begin, run, part.records.data()),
                part.records.data() + part.records.size());
      parts.push_back(std::move(part));
      begin = end;
    }
    return parts;
  };
  const auto streamOf = [](std::size_t count, const std::vector<Part>& parts) {
    std::string stream;
    std::size_t next = 0;
    EncodeOutfits(
        count,
        [&]() -> std::optional<save::EncodedOutfits> {
          if (next == parts.size()) return std::nullopt;
          const Part& part = parts[next++];
          return save::EncodedOutfits{part.first, part.count, part.records};
        },
        {}, [&stream](std::string_view piece) { stream += piece; });
    return stream;
  };
  for (const int count : {0, 1, 2, 9000}) {
    SCOPED_TRACE(count);
    const std::vector<save::OutfitData> outfits = SampleOutfits(count);
    const std::size_t third = outfits.size() / 3, one = std::min<std::size_t>(1, outfits.size());
    // The max keeps the cuts from running backwards: for 1 outfit third is 0 but one is 1, and end
    // - begin would wrap around. 9000 outfits split as 0, 1, 2999, 0, 6000.
    const std::vector<std::size_t> cuts = {0, one, std::max(one, third), std::max(one, third)};
    // Compared as a bool, so a mismatch does not print two streams of over 600 KB.
    EXPECT_TRUE(streamOf(outfits.size(), encodeParts(outfits, cuts)) == EncodeOutfits(outfits));
  }

  const std::vector<save::OutfitData> three = SampleOutfits(3);
  const std::vector<Part> parts = encodeParts(three, {1});
  std::vector<Part> outOfPlace = {parts[1], parts[0]}, shortRecords = parts;
  shortRecords[1].records.pop_back();
  // The first entry names std::tuple and so fixes the element type; the bare braces after it
  // convert to that. The last two pass parts holding 3 outfits under a count of 4 and of 2.
  for (const auto& [count, given, why] :
       {std::tuple{3, outOfPlace, "a part of the list is out of its place"},
        {3, shortRecords, "a part's records are not the size of its outfits"},
        {4, parts, "the list's parts hold fewer outfits than it counts"},
        {2, parts, "the list's parts hold more outfits than it counts"}}) {
    try {
      streamOf(count, given);
      ADD_FAILURE() << why;
    } catch (const std::invalid_argument& refused) {
      // Compares the whole message, so a case refused for another reason than its own fails.
      EXPECT_STREQ(refused.what(), why);
    }
  }
}

TEST(OutfitFileTest, RejectsImpossibleOptions) {
  EXPECT_THROW(EncodeOutfits(SampleOutfits(5), {.capacity = 4}), std::invalid_argument);
  EXPECT_THROW(EncodeOutfits({}, {.librarySimpleName = ""}), std::invalid_argument);
  EXPECT_THROW(EncodeOutfits({}, {.librarySimpleName = "A, Version=1"}), std::invalid_argument);
}

TEST(OutfitFileTest, LongLibraryNameTakesATwoByteLengthPrefix) {
  // The list's class name is 110 characters plus the library's simple name.
  const std::string longName(18, 'x');
  const std::string bytes = EncodeOutfits(SampleOutfits(2), {.librarySimpleName = longName});
  const std::string listName = "System.Collections.Generic.List`1[[Liora+OutfitData, " +
                               save_test::FullLibraryName(longName) + "]]";
  // 128 is the first length that takes two bytes, 80 01, so this guards the choice of 18
  // characters: with 17 the test would prove nothing about the prefix.
  ASSERT_EQ(listName.size(), 128u);
  EXPECT_NE(bytes.find(std::string("\x80\x01", 2) + listName), std::string::npos);
  const auto decoded = DecodeOutfits(bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.outfits, SampleOutfits(2));
}

TEST(OutfitFileTest, AcceptsWhatTheFormatAllows) {
  struct Case {
    const char* name;
    ListShape shape;
    std::size_t expectedCount;
  };
  auto shape = [](auto change) {
    ListShape s;
    s.outfits = SampleOutfits(4);
    change(s);
    return s;
  };
  const Case cases[] = {
      {"spare capacity: _size 2 of 4 slots", shape([](ListShape& s) {
         s.outfits.resize(2);
         s.arrayLength = 4;
       }),
       2},
      {"_size below the outfits present", shape([](ListShape& s) { s.size = 1; }), 1},
      {"empty list, no slots", shape([](ListShape& s) { s.outfits.clear(); }), 0},
      {"empty list with slots", shape([](ListShape& s) {
         s.outfits.clear();
         s.arrayLength = 16;
       }),
       0},
      {"another library",
       shape([](ListShape& s) { s.library = save_test::FullLibraryName("Other"); }), 4},
      {"any _version", shape([](ListShape& s) { s.version = -12345; }), 4},
      {"outfits in reverse id order", shape([](ListShape& s) { s.reverseOutfitRecords = true; }),
       4},
      {"outfits inline in the array", shape([](ListShape& s) { s.inlineOutfits = true; }), 4},
  };
  for (const Case& c : cases) {
    const auto decoded = DecodeOutfits(BuildList(c.shape));
    ASSERT_TRUE(decoded.ok) << c.name << ": " << decoded.error;
    std::vector<save::OutfitData> expected = c.shape.outfits;
    // Cuts off the outfits beyond _size. What remains is in slot order even where the records come
    // in reverse, since the list follows the array's references and not the records' order.
    expected.resize(c.expectedCount);
    EXPECT_EQ(decoded.outfits, expected) << c.name;
  }
}

// A file written before a category was added, or by a game that knows more of them, reads by
// member name: what the file lacks is 0, what the game does not know is passed over.
TEST(OutfitFileTest, ReadsOutfitMembersByName) {
  struct Case {
    const char* name;
    std::vector<std::string> members;
    std::vector<nrbf::MemberType> types;  // empty: all Int32
  };
  std::vector<std::string> today(save::kOutfitFieldNames.begin(), save::kOutfitFieldNames.end());
  auto without = [&](std::string_view gone) {
    auto members = today;
    std::erase(members, std::string(gone));
    return members;
  };
  auto with = [&](std::size_t at, std::string extra) {
    auto members = today;
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(at), std::move(extra));
    return members;
  };
  auto reversed = today;
  std::reverse(reversed.begin(), reversed.end());
  auto int32s = [](std::size_t n) { return save_test::Int32Types(n); };
  // One type more than the game has fields, to go with a member list made by with; at must be the
  // same in both, or the type would fall on another member.
  auto oneOf = [&](std::size_t at, nrbf::MemberType type) {
    auto types = int32s(save::kOutfitFieldCount + 1);
    types[at] = std::move(type);
    return types;
  };
  const auto text = nrbf::MemberType{nrbf::BinaryType::String, {}, {}, 0};
  const auto int64 = nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int64);
  // The extra members of type Int64, String and Object stand before known ones, so a reader that
  // passed over them with the wrong width would misread the fields after them.
  const Case cases[] = {
      {"a member fewer", without("vestIndex"), {}},
      {"the first member missing", without("hairIndex"), {}},
      {"only one member", {"dressIndex"}, {}},
      {"no member the game knows", {"bagIndex"}, {}},
      {"a member more at the end", with(save::kOutfitFieldCount, "bagIndex"), {}},
      {"a member more in the middle", with(7, "bagIndex"), {}},
      {"a member more of type String", with(2, "note"), oneOf(2, text)},
      {"a member more of type Int64", with(0, "stamp"), oneOf(0, int64)},
      {"a member more of an object type", with(5, "extra"), oneOf(5, nrbf::MemberType{})},
      {"members in another order", reversed, {}},
      {"a member renamed",
       [&] {
         // Index 9 then stands for both a member the file lacks, read as 0, and one the game does
         // not know, passed over.
         auto members = today;
         members[9] = "jacketUnder";
         return members;
       }(),
       {}},
  };
  for (const Case& c : cases) {
    ListShape shape;
    shape.outfits = SampleOutfits(3);
    shape.outfitMembers = c.members;
    shape.outfitTypes = c.types.empty() ? int32s(c.members.size()) : c.types;
    std::vector<save::OutfitData> expected(3);
    for (std::size_t k = 0; k < 3; ++k) {
      for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
        // kOutfitFieldNames and kOutfitFields run in parallel, so f gives both the name to look
        // for and the member pointer to compare; the order of the file's members plays no part.
        const bool inFile = std::ranges::count(c.members, save::kOutfitFieldNames[f]) == 1;
        expected[k].*save::kOutfitFields[f] = inFile ? shape.outfits[k].*save::kOutfitFields[f] : 0;
      }
    }
    const auto decoded = DecodeOutfits(BuildList(shape));
    ASSERT_TRUE(decoded.ok) << c.name << ": " << decoded.error;
    EXPECT_EQ(decoded.outfits, expected) << c.name;
    // What the game writes back holds today's members only.
    EXPECT_EQ(EncodeOutfits(decoded.outfits), EncodeOutfits(expected)) << c.name;
  }
  // Said plainly for one case: a file without vestIndex gives 0 there and keeps the rest.
  ListShape older;
  older.outfits = SampleOutfits(2);
  older.outfitMembers = without("vestIndex");
  older.outfitTypes = int32s(older.outfitMembers.size());
  const auto decoded = DecodeOutfits(BuildList(older));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.outfits[1].vestIndex, 0);
  // Guards the check above it: if the sample's own vestIndex were 0, a 0 in the result would prove
  // nothing.
  EXPECT_NE(older.outfits[1].vestIndex, 0);
  EXPECT_EQ(decoded.outfits[1].outfitIndex, older.outfits[1].outfitIndex);
  EXPECT_EQ(decoded.outfits[1].hairIndex, older.outfits[1].hairIndex);
}

TEST(OutfitFileTest, RejectsStreamsThatAreNoOutfitList) {
  struct Case {
    const char* name;
    ListShape shape;
    const char* error;  // part of the message
  };
  auto shape = [](auto change) {
    ListShape s;
    s.outfits = SampleOutfits(3);
    // Three outfits in 4 slots leave one null, which tells two errors apart: _size 4 reaches the
    // null, _size 5 goes past the array.
    s.arrayLength = 4;
    change(s);
    return s;
  };
  const auto int64 = nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int64);
  const auto text = nrbf::MemberType{nrbf::BinaryType::String, {}, {}, 0};
  // Names from the stream end up in the messages, so the line break case expects a ? in its place;
  // the loop checks that no message holds a line break.
  const Case cases[] = {
      {"another root class",
       shape([](ListShape& s) { s.listClass = "System.Collections.Generic.Dictionary`2"; }),
       "not a list of Liora+OutfitData"},
      {"root class name with a line break", shape([](ListShape& s) { s.listClass = "Evil\nName"; }),
       "a 'Evil?Name', not a list"},
      {"a list of another class", shape([](ListShape& s) {
         s.listClass = "System.Collections.Generic.List`1[[Liora+Other, " + s.library + "]]";
       }),
       "not a list of Liora+OutfitData"},
      {"list class from the game library", shape([](ListShape& s) { s.listInGameLibrary = true; }),
       "not a list of Liora+OutfitData"},
      {"renamed list member", shape([](ListShape& s) { s.listMembers[1] = "_count"; }),
       "_items, _count, _version"},
      {"missing list member", shape([](ListShape& s) {
         s.listMembers.pop_back();
         s.listTypes.pop_back();
       }),
       "list's members"},
      {"_size of type Int64", shape([&](ListShape& s) { s.listTypes[1] = int64; }),
       "list's members"},
      {"_items of type Object", shape([](ListShape& s) { s.listTypes[0] = nrbf::MemberType{}; }),
       "list's members"},
      {"_items typed as another class",
       shape([](ListShape& s) { s.listTypes[0].className = "Liora+Other[]"; }), "list's members"},
      {"negative _size", shape([](ListShape& s) { s.size = -5; }), "negative"},
      {"_size larger than the array", shape([](ListShape& s) { s.size = 5; }),
       "_size 5 is larger than its _items array (4 slots)"},
      {"null outfit within _size", shape([](ListShape& s) { s.size = 4; }), "null outfit"},
      {"array of another class", shape([](ListShape& s) { s.itemClass = "Liora+Other"; }),
       "not a single-dimension array of Liora+OutfitData"},
      {"list names another library",
       shape([](ListShape& s) { s.listLibrary = save_test::FullLibraryName("Other"); }),
       "list's members"},
      {"item of another class", shape([](ListShape& s) { s.outfitClass = "Liora+Other"; }),
       "is a 'Liora+Other', not a Liora+OutfitData"},
      {"outfit member of type Int64", shape([&](ListShape& s) { s.outfitTypes[3] = int64; }),
       "the outfit's member dressIndex is not an Int32"},
      {"outfit member of type String", shape([&](ListShape& s) { s.outfitTypes[0] = text; }),
       "the outfit's member hairIndex is not an Int32"},
      {"an outfit member twice", shape([](ListShape& s) { s.outfitMembers[1] = "hairIndex"; }),
       "the outfit's member hairIndex appears twice"},
  };
  for (const Case& c : cases) {
    const auto decoded = DecodeOutfits(BuildList(c.shape));
    EXPECT_FALSE(decoded.ok) << c.name;
    EXPECT_TRUE(decoded.outfits.empty()) << c.name;
    EXPECT_NE(decoded.error.find(c.error), std::string::npos)
        << c.name << ": got \"" << decoded.error << "\"";
    EXPECT_EQ(decoded.error.find('\n'), std::string::npos) << c.name;
  }
}

TEST(OutfitFileTest, RejectsMalformedBytes) {
  const std::string good = EncodeOutfits(SampleOutfits(3));
  const std::size_t arrayLength = ArrayLengthOffset(good);
  // The list's name follows the header, the library record and the list's record type and id.
  const std::size_t listNameLength = 17 + 6 + good[17 + 5] + 5;
  // 110 characters plus the 11 of the default library name. The check shows that the offset is
  // right before bytes are spliced there.
  ASSERT_EQ(good[listNameLength], 121);
  // Record type 01, id 5, and 4 as the id of the object whose class description it shares; + 1
  // steps over the record type to the id.
  const std::size_t secondOutfitId = good.find(std::string("\x01\x05\0\0\0\x04\0\0\0", 9)) + 1;
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // The header is a 00 byte, root id, header id, major and minor version, so the major version is
  // at 9; the library record starts at 17 and its id at 18. FF FF FF FF 07 is the longest length
  // an Int32 holds, four groups of ones and 7 << 28.
  const Case cases[] = {
      {"empty input", "", "truncated input"},
      {"not a stream", "PK\x03\x04 zip", "no stream header"},
      {"format version 2.0", Splice(good, 9, 4, Int32Bytes(2)), "unsupported format version 2.0"},
      {"absurd string length",
       Splice(good, listNameLength, 1, std::string("\xFF\xFF\xFF\xFF\x07", 5)),
       "needs 2147483647 bytes"},
      {"string length prefix of six groups",
       Splice(good, listNameLength, 1, std::string("\xFF\xFF\xFF\xFF\xFF\x01", 6)), "too large"},
      {"negative array length", Splice(good, arrayLength, 4, Int32Bytes(-1)), "negative"},
      {"array longer than its slots", Splice(good, arrayLength, 4, Int32Bytes(40)),
       "MessageEnd cannot stand for a member value"},
      {"huge array", Splice(good, arrayLength, 4, Int32Bytes(INT32_MAX)), "longer than"},
      {"null run overrunning the array",
       Splice(good, good.find('\x0A', arrayLength), 1, std::string("\x0D\x02", 2)),
       "overruns the array"},
      {"reference to a missing outfit",
       Splice(good, arrayLength + 4 + 1 + 17 + 4 + 1, 4, Int32Bytes(99)), "object 99"},
      {"outfit id used twice", Splice(good, secondOutfitId, 4, Int32Bytes(4)), "used twice"},
      {"undeclared library", Splice(good, 18, 4, Int32Bytes(7)), "library 2 is not declared"},
      {"unknown record", Splice(good, good.size() - 1, 1, "\x20"), "unknown record type 32"},
      {"no message end", good.substr(0, good.size() - 1), "truncated input"},
  };
  // With a length of 40 the array takes its 3 references and the null, then the 3 outfit records
  // as inline items, and meets the message end in its eighth slot; hence that case's message.
  for (const Case& c : cases) {
    const auto decoded = DecodeOutfits(c.bytes);
    EXPECT_FALSE(decoded.ok) << c.name;
    EXPECT_NE(decoded.error.find(c.error), std::string::npos)
        << c.name << ": got \"" << decoded.error << "\"";
  }
}

TEST(OutfitFileTest, RejectsEveryTruncation) {
  // 297 spare slots make a five-byte null run, so that cuts fall inside a record's count as well
  // as in strings and ids.
  const std::string good = EncodeOutfits(SampleOutfits(3), {.capacity = 300});
  for (std::size_t length = 0; length < good.size(); ++length) {
    const auto decoded = DecodeOutfits(std::string_view(good).substr(0, length));
    ASSERT_FALSE(decoded.ok) << length;
    EXPECT_NE(decoded.error.find("truncated input"), std::string::npos) << decoded.error;
  }
}

TEST(OutfitFileTest, ToleratesAndCountsBytesAfterTheEnd) {
  // A complete stream loses nothing by ignoring what follows; the .NET reader does the same.
  const auto decoded = DecodeOutfits(EncodeOutfits(SampleOutfits(2)) + "left over");
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.outfits, SampleOutfits(2));
  EXPECT_EQ(decoded.trailingBytes, 9u);
}

}  // namespace
