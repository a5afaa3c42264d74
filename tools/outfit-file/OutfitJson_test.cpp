// The text form of outfit-file: the lines written are a JSON library's compact dump, and every
// line is read as the JSON library reads it, with the same error for what it refuses.
#include "OutfitJson.h"
#include "tools/outfit-file/ParallelLinesWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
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

// Reads the text in parts and joins them; `partCount` is how many parts there were.
ReadResult ReadInParts(std::string_view text, outfit_file::PartReading reading,
                       std::size_t* partCount = nullptr) {
  std::vector<std::vector<save::OutfitData>> parts;
  ReadResult r;
  r.ok = outfit_file::ReadJsonLinesInParts(text, reading, parts, r.error);
  for (const auto& part : parts) r.outfits.insert(r.outfits.end(), part.begin(), part.end());
  if (partCount != nullptr) *partCount = parts.size();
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
      // In parts as small as can be, each line its own part: the same again.
      ReadResult inParts = ReadInParts(text, {.threads = 2, .leastPartBytes = 1});
      EXPECT_EQ(inParts.ok, library.ok);
      EXPECT_EQ(inParts.error, library.error);
      EXPECT_EQ(inParts.outfits, library.outfits);
    }
  }
}

// A text read in parts on several threads gives what reading it in one piece gives: the same
// outfits in the same order, and the error of the earliest wrong line with its number counted
// over the whole text, wherever the parts are cut.
TEST(OutfitJson, ReadingInPartsGivesWhatReadingInOnePieceGives) {
  std::string text;
  std::vector<save::OutfitData> written;
  for (int i = 0; i < 400; ++i) {
    written.push_back(Numbered(i));
    text += Canonical(written.back()) + (i % 5 == 0 ? "\r\n" : "\n");
    if (i % 37 == 0) text += " \t\n";
    if (i % 53 == 0) {
      text += "{ " + Canonical(Numbered(i)).substr(1) + "\n";  // another shape
      written.push_back(Numbered(i));
    }
  }
  text += Canonical(Numbered(7));  // no newline at the end
  written.push_back(Numbered(7));

  const auto lineStart = [&text](int line) {
    std::size_t at = 0;
    for (int n = 1; n < line; ++n) at = text.find('\n', at) + 1;
    return at;
  };
  // Wrong lines early, late, last and one after another: the earliest one is the error.
  const std::string early = text.substr(0, lineStart(40)) + "nope\n" + text.substr(lineStart(40));
  const std::string twoWrong = early.substr(0, lineStart(300)) + WithValue("skinIndex", "1.5") +
                               "\n" + early.substr(lineStart(300));
  const std::string lastWrong = text + "\n{}";
  const std::string adjacent =
      text.substr(0, lineStart(200)) + "[]\n{}\n" + text.substr(lineStart(200));

  const outfit_file::PartReading readings[] = {
      {.threads = 1, .leastPartBytes = 1},   {.threads = 2, .leastPartBytes = 1},
      {.threads = 3, .leastPartBytes = 777}, {.threads = 4, .leastPartBytes = 5000},
      {.threads = 8, .leastPartBytes = 1},   {.threads = 8},  // one part: the text is small
  };
  for (const auto& reading : readings) {
    SCOPED_TRACE(std::to_string(reading.threads) + " threads, parts of at least " +
                 std::to_string(reading.leastPartBytes));
    std::size_t parts = 0;
    ReadResult r = ReadInParts(text, reading, &parts);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.outfits, written);
    // Counted before they are read, blank lines left out.
    EXPECT_EQ(outfit_file::PartsReader(text, reading).OutfitLines(), written.size());
    // Split where it should be, so the cases above read across parts.
    EXPECT_EQ(parts > 1, reading.leastPartBytes < text.size()) << parts;
    for (const std::string& wrong : {early, twoWrong, lastWrong, adjacent}) {
      const ReadResult whole = Read(wrong);
      ASSERT_FALSE(whole.ok);
      const ReadResult inParts = ReadInParts(wrong, reading);
      EXPECT_FALSE(inParts.ok);
      EXPECT_EQ(inParts.error, whole.error);
    }
    // A reader left after its first part stops its helpers without reading the rest.
    outfit_file::PartsReader firstOnly(text, reading);
    const std::vector<save::OutfitData>* first = firstOnly.Next();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(std::equal(first->begin(), first->end(), written.begin()));
  }
  EXPECT_EQ(outfit_file::PartsReader(early, {.threads = 3, .leastPartBytes = 1}).OutfitLines(),
            written.size() + 1);
  EXPECT_EQ(Read(early).error, "line 40: not JSON");
  EXPECT_EQ(Read(twoWrong).error, "line 40: not JSON");

  // Nothing at all, and only blank lines: no parts with outfits, no error.
  for (const std::string blank : {"", "\n", " \n\t\n\r\n"}) {
    ReadResult r = ReadInParts(blank, {.threads = 3, .leastPartBytes = 1});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.outfits.empty());
  }
}

// Encoded as the save file's records on the threads that read them, the parts of a text are the
// records of what reading it in one piece gives, whatever the parts' sizes, how far the helpers
// may read ahead (so their memory is used again for later parts), and whether the caller waits
// for a part or, its helper held up, reads it again itself; a wrong line gives the same error.
TEST(OutfitJson, PartsEncodedWhereTheyAreReadAreTheRecordsOfTheWholeList) {
  std::string text;
  std::vector<save::OutfitData> written;
  for (int i = 0; i < 3000; ++i) {
    save::OutfitData outfit = Numbered(i);
    // A stretch of ten-digit values, so that parts differ in size.
    if (i >= 1000 && i < 1400) outfit.dressIndex = outfit.topIndex = -2000000000 + i;
    written.push_back(outfit);
    text += Canonical(outfit) + (i % 7 == 0 ? "\r\n" : "\n");
    if (i % 101 == 0) text += "\n";
    if (i % 211 == 0) {
      text += "{ " + Canonical(outfit).substr(1) + "\n";  // another shape
      written.push_back(outfit);
    }
  }
  text += Canonical(Numbered(5));  // no newline at the end
  written.push_back(Numbered(5));
  std::string records(save::OutfitRecordsSize(0, written.size()), '\0');
  save::EncodeOutfitRecords(0, written, records.data());
  const std::string wrong = text.substr(0, text.find("\n", text.size() / 2) + 1) + "{\"a\":1}\n" +
                            text.substr(text.find("\n", text.size() / 2) + 1);
  const ReadResult wrongWhole = Read(wrong);
  ASSERT_FALSE(wrongWhole.ok);

  const auto now = std::chrono::microseconds(0);
  const outfit_file::PartReading readings[] = {
      {.threads = 1, .leastPartBytes = 1},
      {.threads = 2, .leastPartBytes = 1, .partsAhead = 1},
      {.threads = 4, .leastPartBytes = 3000, .partsAhead = 2},
      {.threads = 4, .leastPartBytes = 1, .patience = now},
      {.threads = 8, .leastPartBytes = 20000, .partsAhead = 3, .patience = now},
  };
  for (outfit_file::PartReading reading : readings) {
    SCOPED_TRACE(std::to_string(reading.threads) + " threads, parts of at least " +
                 std::to_string(reading.leastPartBytes) + ", " +
                 std::to_string(reading.partsAhead) + " ahead");
    reading.encodeRecords = true;
    // Each part's text is given back once read: within the text, all of it in the end (a part
    // read again in place of a held-up helper may be given twice).
    std::mutex readMutex;
    std::vector<std::pair<std::size_t, std::size_t>> readParts;
    reading.partRead = [&](std::string_view part) {
      std::lock_guard lock(readMutex);
      readParts.emplace_back(part.data() - text.data(), part.size());
    };
    outfit_file::PartsReader reader(text, reading);
    ASSERT_EQ(reader.OutfitLines(), written.size());
    std::string joined;
    std::size_t outfits = 0, parts = 0;
    while (const auto part = reader.NextEncoded()) {
      EXPECT_EQ(part->first, outfits);
      EXPECT_EQ(part->records.size(), save::OutfitRecordsSize(part->first, part->count));
      joined += part->records;
      outfits += part->count;
      ++parts;
    }
    EXPECT_EQ(reader.Error(), "");
    EXPECT_TRUE(joined == records) << "records differ";
    EXPECT_EQ(parts > 1, reading.leastPartBytes < text.size()) << parts;
    std::sort(readParts.begin(), readParts.end());
    std::size_t covered = 0;
    for (const auto& [begin, size] : readParts) {
      EXPECT_LE(begin, covered);
      EXPECT_LE(begin + size, text.size());
      covered = std::max(covered, begin + size);
    }
    EXPECT_EQ(covered, text.size());
    reading.partRead = nullptr;

    // Passed through as they are, they make the stream of the whole list.
    outfit_file::PartsReader again(text, reading);
    std::string stream;
    save::EncodeOutfits(
        again.OutfitLines(), [&again] { return again.NextEncoded(); }, {},
        [&stream](std::string_view piece) { stream += piece; });
    EXPECT_TRUE(stream == save::EncodeOutfits(written)) << "streams differ";

    outfit_file::PartsReader wrongReader(wrong, reading);
    while (wrongReader.NextEncoded()) {
    }
    EXPECT_EQ(wrongReader.Error(), wrongWhole.error);
  }
}

// The lines formatted on helper threads are the bytes of the one writer, in order, whatever the
// batches it is given and the size of its jobs; with no helper it formats them itself.
TEST(OutfitJson, ParallelWriterWritesWhatTheOneWriterWrites) {
  std::vector<save::OutfitData> outfits;
  for (int i = 0; i < 5000; ++i) outfits.push_back(Numbered(i * 31));

  struct Case {
    unsigned threads;
    std::size_t jobOutfits, batch;
  } cases[] = {{0, 100, 1024}, {1, 1, 7}, {3, 64, 1024}, {4, 1000, 1}, {8, 4096, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, jobs of " + std::to_string(c.jobOutfits) +
                 ", batches of " + std::to_string(c.batch));
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, outfits.size()}) {
      std::ostringstream out;
      outfit_file::ParallelJsonLinesWriter writer(out, c.threads, c.jobOutfits);
      const std::span<const save::OutfitData> all(outfits.data(), count);
      for (std::size_t at = 0; at < count; at += c.batch)
        writer.Write(all.subspan(at, std::min(c.batch, count - at)));
      writer.Finish();
      std::ostringstream one;
      outfit_file::WriteJsonLines(all, one);
      EXPECT_EQ(out.str(), one.str()) << count << " outfits";
    }
  }
}
