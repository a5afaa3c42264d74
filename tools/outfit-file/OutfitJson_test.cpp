// The text form of outfit-file: the lines written are a JSON library's compact dump, and every
// line is read as the JSON library reads it, with the same error for what it refuses.
#include "OutfitJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

save::OutfitData Numbered(int seed) {
  save::OutfitData o;
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f)
    o.*save::kOutfitFields[f] =
        static_cast<int>((seed * 7919 + static_cast<int>(f) * 104729) % 100000) * (f % 2 ? -1 : 1);
  return o;
}

std::string Canonical(const save::OutfitData& o) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f)
    line[std::string(save::kOutfitFieldNames[f])] = o.*save::kOutfitFields[f];
  return line.dump();
}

struct ReadResult {
  bool ok;
  std::vector<save::OutfitData> outfits;
  std::string error;
};

ReadResult Read(const std::string& text) {
  std::istringstream in(text);
  ReadResult r;
  r.ok = outfit_file::ReadJsonLines(in, r.outfits, r.error);
  return r;
}

// The canonical line with the value of the field `field` replaced by `value` text.
std::string WithValue(const std::string& field, const std::string& value) {
  std::string line = Canonical(Numbered(3));
  const std::size_t key = line.find("\"" + field + "\":") + field.size() + 3;
  const std::size_t end = line.find_first_of(",}", key);
  return line.substr(0, key) + value + line.substr(end);
}

}  // namespace

TEST(OutfitJson, WritesWhatTheJsonLibraryDumpsAndReadsItBack) {
  std::vector<save::OutfitData> outfits;
  for (int i = 0; i < 50; ++i) outfits.push_back(Numbered(i));
  save::OutfitData extremes;
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f)
    extremes.*save::kOutfitFields[f] = f % 3 == 0   ? std::numeric_limits<int>::min()
                                       : f % 3 == 1 ? std::numeric_limits<int>::max()
                                                    : 0;
  outfits.push_back(extremes);
  std::ostringstream out;
  outfit_file::WriteJsonLines(outfits, out);
  std::string expected;
  for (const auto& o : outfits) expected += Canonical(o) + "\n";
  EXPECT_EQ(out.str(), expected);

  ReadResult back = Read(out.str());
  ASSERT_TRUE(back.ok) << back.error;
  ASSERT_EQ(back.outfits.size(), outfits.size());
  for (std::size_t i = 0; i < outfits.size(); ++i)
    for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f)
      EXPECT_EQ(back.outfits[i].*save::kOutfitFields[f], outfits[i].*save::kOutfitFields[f]);
}

TEST(OutfitJson, LinesOfOtherShapesAreReadAsJsonWithTheSameErrors) {
  const std::string good = Canonical(Numbered(3));
  nlohmann::json spaced = nlohmann::json::parse(good);
  struct Case {
    std::string line;
    std::string error;        // empty: read, with the values of Numbered(3) unless `hair` is set
    std::optional<int> hair;  // the hair read, where not that of Numbered(3)
  } cases[] = {
      {good + "\r", "", {}},
      {spaced.dump(2), "not JSON", {}},  // several lines: the first is not a whole object
      {" " + nlohmann::json::parse(good).dump() + " ", "", {}},  // keys sorted, spaces around
      {WithValue("hairIndex", "-0"), "", 0},
      {WithValue("hairIndex", "-2147483648"), "", std::numeric_limits<int>::min()},
      {WithValue("hairIndex", "007"), "not JSON", {}},
      {WithValue("hairIndex", "+7"), "not JSON", {}},
      {WithValue("hairIndex", "2147483648"), "field \"hairIndex\" is not a 32-bit integer", {}},
      {WithValue("hairIndex", "-2147483649"), "field \"hairIndex\" is not a 32-bit integer", {}},
      {WithValue("hairIndex", "99999999999999999999999"),
       "field \"hairIndex\" is not a 32-bit integer",
       {}},
      {WithValue("hairIndex", "1.0"), "field \"hairIndex\" is not a 32-bit integer", {}},
      {WithValue("hairIndex", "1e2"), "field \"hairIndex\" is not a 32-bit integer", {}},
      {WithValue("hairIndex", "\"1\""), "field \"hairIndex\" is not a 32-bit integer", {}},
      {good.substr(0, good.size() - 1) + ",\"extra\":1}", "unknown field \"extra\"", {}},
      {"{\"hairIndex\":1}", "missing field \"clipsIndex\"", {}},
      {good + "x", "not JSON", {}},
      {"[1,2]", "not a JSON object", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ReadResult r = Read("\n" + c.line + "\n");
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok) << r.error;
      ASSERT_EQ(r.outfits.size(), 1u);
      EXPECT_EQ(r.outfits[0].hairIndex, c.hair.value_or(Numbered(3).hairIndex));
      EXPECT_EQ(r.outfits[0].outfitIndex, Numbered(3).outfitIndex);
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, "line 2: " + c.error);
    }
  }
}

TEST(OutfitJson, BlankLinesAreSkippedAndALastLineNeedsNoNewline) {
  const std::string a = Canonical(Numbered(1)), b = Canonical(Numbered(2));
  ReadResult r = Read(" \t\r\n" + a + "\n\n" + b);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.outfits.size(), 2u);
  EXPECT_EQ(r.outfits[1].hairIndex, Numbered(2).hairIndex);
  EXPECT_TRUE(Read("").ok);
  EXPECT_EQ(Read("\n\n" + a + "\nnope").error, "line 4: not JSON");
}

// Lines are read in blocks of a few hundred KB: lines cut by a block's end, a line longer than
// a block and an error far into the input read as they would in one piece.
TEST(OutfitJson, LinesAcrossBlocksReadAsInOnePiece) {
  std::string text;
  std::vector<save::OutfitData> written;
  for (int i = 0; i < 6000; ++i) {  // about 1.7 MB
    written.push_back(Numbered(i));
    text += Canonical(written.back()) + (i % 3 == 0 ? "\r\n" : "\n");
    if (i == 2500) {
      // A line of another shape longer than a block, spaces between its members.
      nlohmann::json spaced = nlohmann::json::parse(Canonical(Numbered(i)));
      std::string line = spaced.dump();
      line.insert(1, std::string(600 * 1024, ' '));
      text += line + "\n";
      written.push_back(Numbered(i));
    }
  }
  ReadResult r = Read(text);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.outfits, written);

  std::istringstream again(text);
  std::vector<save::OutfitData> throughLibrary;
  std::string error;
  ASSERT_TRUE(outfit_file::ReadJsonLinesThroughLibrary(again, throughLibrary, error)) << error;
  EXPECT_EQ(throughLibrary, written);
  std::vector<save::OutfitData> inPlace;
  ASSERT_TRUE(outfit_file::ReadJsonLines(std::string_view(text), inPlace, error)) << error;
  EXPECT_EQ(inPlace, written);

  // The same text with one value out of range far in: the error names that line.
  const std::string bad = WithValue("vestIndex", "2147483648");
  const std::size_t cut = text.find('\n', 1200 * 1024) + 1;
  const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(cut), '\n');
  const std::string withBad = text.substr(0, cut) + bad + "\n" + text.substr(cut);
  const std::string expected =
      "line " + std::to_string(line) + ": field \"vestIndex\" is not a 32-bit integer";
  EXPECT_EQ(Read(withBad).error, expected);
  EXPECT_FALSE(outfit_file::ReadJsonLines(std::string_view(withBad), inPlace, error));
  EXPECT_EQ(error, expected);
}

// Every case of the table above, read both ways: the fast reading changes no result.
TEST(OutfitJson, FastReadingAgreesWithTheLibraryReading) {
  const std::string good = Canonical(Numbered(3));
  const std::string lines[] = {
      good,
      good + "\r",
      good + " ",
      good + "\r\r",
      WithValue("hairIndex", "-0"),
      WithValue("hairIndex", "-"),
      WithValue("hairIndex", "--1"),
      WithValue("hairIndex", "0"),
      WithValue("hairIndex", "00"),
      WithValue("hairIndex", "1234567890"),
      WithValue("hairIndex", "2147483647"),
      WithValue("hairIndex", "-2147483648"),
      WithValue("hairIndex", "4294967296"),
      WithValue("hairIndex", "12345678901"),
      WithValue("outfitIndex", "7 "),
      WithValue("outfitIndex", "7e0"),
      good.substr(0, good.size() - 1),
      good.substr(1),
      "{\"hairIndex\":1," + good.substr(1),  // a key twice
      "",
      " \t",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    for (const std::string& text : {line, line + "\n", "\n" + line + "\n" + good}) {
      ReadResult fast = Read(text);
      std::istringstream in(text);
      ReadResult library;
      library.ok = outfit_file::ReadJsonLinesThroughLibrary(in, library.outfits, library.error);
      EXPECT_EQ(fast.ok, library.ok);
      EXPECT_EQ(fast.error, library.error);
      EXPECT_EQ(fast.outfits, library.outfits);
      // In place, the text's last bytes are read from a copy: the same again.
      ReadResult inPlace;
      inPlace.ok =
          outfit_file::ReadJsonLines(std::string_view(text), inPlace.outfits, inPlace.error);
      EXPECT_EQ(inPlace.ok, library.ok);
      EXPECT_EQ(inPlace.error, library.error);
      EXPECT_EQ(inPlace.outfits, library.outfits);
    }
  }
}
