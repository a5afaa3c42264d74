// The direct reader of the usual layout against the graph reader: wherever the direct one gives
// a list, it must be the graph reader's, and DecodeOutfits must answer as the graph reader does.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "ListStream.h"
#include "Scripts/save/NrbfWriter.h"
#include "Scripts/save/OutfitDirectReader.h"
#include "Scripts/save/OutfitFile.h"
#include "tests/support/Files.h"

namespace {

using save_test::BuildList;
using save_test::ListShape;
using save_test::SampleOutfits;

std::string ReadData(const std::string& name) {
  const std::string bytes = ReadFile(std::string(GAME_SOURCE_DIR) + "/tests/save/data/" + name);
  // EXPECT, not ASSERT, as the function returns a value: a missing file is reported by name and
  // the caller goes on with empty bytes.
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

// DecodeOutfits answers as the graph reader alone does, error text included.
void ExpectSameAnswer(std::string_view bytes, const std::string& name) {
  // DecodeOutfits may answer through either reader, so this has to hold for a stream the direct
  // one takes and for one it declines.
  const save::DecodeResult graph = save::DecodeOutfitsThroughGraph(bytes);
  const save::DecodeResult decoded = save::DecodeOutfits(bytes);
  EXPECT_EQ(decoded.ok, graph.ok) << name << ": " << graph.error;
  EXPECT_EQ(decoded.outfits, graph.outfits) << name;
  EXPECT_EQ(decoded.error, graph.error) << name;
  EXPECT_EQ(decoded.trailingBytes, graph.trailingBytes) << name;
}

std::string Encode(int count, save::EncodeOptions options = {}) {
  return save::EncodeOutfits(SampleOutfits(count), options);
}

// The change is a plain function pointer, so the lambdas passed here cannot capture. It runs after
// the outfits are set and may edit or remove them.
ListShape Shape(int count, void (*change)(ListShape&)) {
  ListShape shape;
  shape.outfits = SampleOutfits(count);
  change(shape);
  return shape;
}

// Three outfits in a list of capacity 4 with the given object ids; the first record carries the
// class description, the others refer to it.
std::string WithIds(std::int32_t listId, std::int32_t arrayId,
                    const std::vector<std::int32_t>& slotIds,
                    const std::vector<std::int32_t>& recordIds, std::int32_t libraryId = 7) {
  // slotIds are the references in the array and recordIds the ids of the records after it; giving
  // them apart lets a case reorder or omit records. slotIds may hold at most 4 ids, the length of
  // the array.
  const std::string library = save_test::FullLibraryName("Game");
  nrbf::Writer writer;
  writer.Header(listId);
  writer.Library(libraryId, library);
  writer.ClassWithMembersAndTypes(
      listId, {"System.Collections.Generic.List`1[[Liora+OutfitData, " + library + "]]",
               nrbf::kSystemLibrary,
               {"_items", "_size", "_version"},
               {nrbf::MemberType::Class("Liora+OutfitData[]", libraryId),
                nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
                nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}});
  // The list's three members in layout order: _items, then _size, one for each slot id, then
  // _version.
  writer.Reference(arrayId);
  writer.Int32(static_cast<std::int32_t>(slotIds.size()));
  writer.Int32(9);
  const std::int32_t length = 4;
  writer.BinaryArray(arrayId, nrbf::ArrayKind::Single, {&length, 1},
                     nrbf::MemberType::Class("Liora+OutfitData", libraryId));
  for (std::int32_t id : slotIds) writer.Reference(id);
  writer.Nulls(length - static_cast<std::int32_t>(slotIds.size()));
  const nrbf::ClassLayout outfit{"Liora+OutfitData",
                                 libraryId,
                                 {save::kOutfitFieldNames.begin(), save::kOutfitFieldNames.end()},
                                 save_test::Int32Types(save::kOutfitFieldCount)};
  // Samples go by record position, not by id: with slots 4, 5, 6 and records 4, 6, 5 the list
  // reads as samples 0, 2, 1.
  const auto outfits = SampleOutfits(static_cast<int>(recordIds.size()));
  for (std::size_t k = 0; k < recordIds.size(); ++k) {
    if (k == 0) {
      writer.ClassWithMembersAndTypes(recordIds[0], outfit);
    } else {
      // Every later record takes names and types from the first one, so the first must be written
      // before them.
      writer.ClassWithId(recordIds[k], recordIds[0]);
    }
    writer.Int32s(save::OutfitFields(outfits[k]));
  }
  writer.MessageEnd();
  return writer.Take();
}

TEST(OutfitDirectReaderTest, TakesTheUsualLayoutAndAgreesWithTheGraphReader) {
  struct Case {
    std::string name;
    std::string bytes;
    bool direct;  // whether the direct reader takes the stream
  };
  std::vector<Case> cases;
  for (const char* file : {"empty.save", "one.save", "three.save", "spare-300.save",
                           "after-removals.save", "other-library.save"}) {
    cases.push_back({file, ReadData(file), true});
  }
  const std::string longName(200, 'x');  // two-byte length prefixes for the names
  // A capacity of 1 << 24 is the longest array taken and one slot more is declined. Such streams
  // stay small, because the spare slots are one null run of five bytes.
  const Case more[] = {
      {"0 outfits", Encode(0), true},
      {"1 outfit", Encode(1), true},
      {"1,000 outfits", Encode(1000), true},
      {"capacity 256: one null run of 255", Encode(1, {.capacity = 256}), true},
      {"capacity 100,000", Encode(3, {.capacity = 100000}), true},
      {"no spare capacity", Encode(5, {.capacity = 5}), true},
      {"another library", Encode(3, {.librarySimpleName = "Other"}), true},
      {"a long library name", Encode(3, {.librarySimpleName = longName}), true},
      {"any _version", Encode(3, {.version = -12345}), true},
      {"ids of another writer", WithIds(10, 20, {30, 31, 32}, {30, 31, 32}), true},
      {"negative ids", WithIds(-1, -2, {-5, -4, -3}, {-5, -4, -3}), true},
      {"the longest array", Encode(3, {.capacity = 1 << 24}), true},
      {"bytes after the end", Encode(2) + "left over", true},
      {"_size below the outfits present", BuildList(Shape(4, [](ListShape& s) { s.size = 1; })),
       true},
      {"_size 0 with outfits present", BuildList(Shape(4, [](ListShape& s) { s.size = 0; })), true},
      {"spare slots", BuildList(Shape(2, [](ListShape& s) { s.arrayLength = 7; })), true},
      // Valid, but not the usual layout: left to the graph reader.
      {"outfits in reverse id order",
       BuildList(Shape(4, [](ListShape& s) { s.reverseOutfitRecords = true; })), false},
      {"outfits inline in the array",
       BuildList(Shape(4, [](ListShape& s) { s.inlineOutfits = true; })), false},
      {"outfit ids not consecutive", WithIds(1, 3, {4, 6, 5}, {4, 6, 5}), false},
      {"records not in slot order", WithIds(1, 3, {4, 5, 6}, {4, 6, 5}), false},
      {"renamed outfit member",
       BuildList(Shape(3, [](ListShape& s) { s.outfitMembers[4] = "topIndeX"; })), false},
      {"an outfit member fewer",
       BuildList(Shape(3,
                       [](ListShape& s) {
                         // Names and types are parallel lists and must shrink together.
                         s.outfitMembers.pop_back();
                         s.outfitTypes.pop_back();
                       })),
       false},
      // Invalid: the direct reader declines, the graph reader explains.
      {"_size larger than the array", BuildList(Shape(3, [](ListShape& s) { s.size = 4; })), false},
      {"negative _size", BuildList(Shape(3, [](ListShape& s) { s.size = -1; })), false},
      {"item of another class",
       BuildList(Shape(3, [](ListShape& s) { s.outfitClass = "Liora+Other"; })), false},
      {"list names another library",
       BuildList(
           Shape(3, [](ListShape& s) { s.listLibrary = save_test::FullLibraryName("Other"); })),
       false},
      {"no message end", Encode(3).substr(0, Encode(3).size() - 1), false},
      {"empty input", "", false},
      {"an array too long", Encode(3, {.capacity = (1 << 24) + 1}), false},
      {"an outfit record missing", WithIds(1, 3, {4, 5, 6}, {4, 5}), false},
      {"outfit id equal to the list's", WithIds(5, 3, {4, 5, 6}, {4, 5, 6}), false},
      {"outfit id equal to the array's", WithIds(1, 6, {4, 5, 6}, {4, 5, 6}), false},
      {"outfit ids through 0", WithIds(1, 3, {-2, -1, 0}, {-2, -1, 0}), false},
      {"list id 0", WithIds(0, 3, {4, 5, 6}, {4, 5, 6}), false},
      {"array id 0", WithIds(1, 0, {4, 5, 6}, {4, 5, 6}), false},
      {"array id equal to the list's", WithIds(1, 1, {4, 5, 6}, {4, 5, 6}), false},
      {"library id 0", WithIds(1, 3, {4, 5, 6}, {4, 5, 6}, 0), false},
      {"negative library id", WithIds(1, 3, {4, 5, 6}, {4, 5, 6}, -7), false},
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));
  // The flag is checked both ways. A direct reader that declined a usual stream would go unseen by
  // the comparison of answers, since the graph reader would then give the right one.
  for (const Case& c : cases) {
    const auto direct = save::DecodeUsualOutfitLayout(c.bytes);
    EXPECT_EQ(direct.has_value(), c.direct) << c.name;
    if (direct) {
      const save::DecodeResult graph = save::DecodeOutfitsThroughGraph(c.bytes);
      // A stream the direct reader takes must be valid to the graph reader; if not, the
      // comparisons below would mean nothing, so the test stops.
      ASSERT_TRUE(graph.ok) << c.name << ": " << graph.error;
      EXPECT_TRUE(direct->ok) << c.name;
      EXPECT_EQ(direct->outfits, graph.outfits) << c.name;
      EXPECT_EQ(direct->trailingBytes, graph.trailingBytes) << c.name;
    }
    // Also covers the streams the direct reader declined, valid or not, and their error texts.
    ExpectSameAnswer(c.bytes, c.name);
  }
}

TEST(OutfitDirectReaderTest, EveryDamagedByteGetsTheGraphReadersAnswer) {
  // Small streams of the usual layout, each byte replaced in turn and each prefix: values,
  // ids, lengths, names and record types all change, and the answers must not.
  const std::string streams[] = {
      Encode(3, {.capacity = 6}),
      BuildList(Shape(3,
                      [](ListShape& s) {
                        s.size = 1;
                        s.arrayLength = 300;
                      })),
  };
  for (const std::string& good : streams) {
    // Without this the loop could compare the graph reader with itself: the direct reader must
    // take the undamaged stream.
    ASSERT_TRUE(save::DecodeUsualOutfitLayout(good).has_value());
    for (std::size_t at = 0; at < good.size(); ++at) {
      const auto original = static_cast<std::uint8_t>(good[at]);
      // The sums are ints, and the casts wrap them to a byte, 0xFF + 1 to 0x00 and 0x00 - 1 to
      // 0xFF; the braces also need one element type.
      for (std::uint8_t replacement :
           {std::uint8_t{0x00}, std::uint8_t{0x01}, std::uint8_t{0xFF},
            static_cast<std::uint8_t>(original + 1), static_cast<std::uint8_t>(original - 1)}) {
        // An equal replacement, such as 0x00 for a zero byte, would damage nothing.
        if (replacement == original) continue;
        std::string damaged = good;
        damaged[at] = static_cast<char>(replacement);
        // Nothing here says whether a damaged stream is valid: a changed outfit value still
        // decodes, a changed record type may not. Only agreement counts. The name gives offset and
        // value, enough to rebuild the stream.
        ExpectSameAnswer(damaged,
                         "byte " + std::to_string(at) + " = " + std::to_string(replacement));
      }
      // Prefixes run from the empty input to one byte short of the whole stream.
      ExpectSameAnswer(std::string_view(good).substr(0, at), "prefix " + std::to_string(at));
    }
  }
}

}  // namespace
