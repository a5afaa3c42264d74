// The format module on its own: graphs of every record kind, encodings at their boundaries,
// nesting without recursion, and malformed streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/save/NrbfReader.h"
#include "Scripts/save/NrbfWriter.h"

namespace {

using nrbf::BinaryType;
using nrbf::ClassLayout;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

MemberType Of(BinaryType type) {
  return {type, PrimitiveType::None, {}, 0};
}
MemberType Primitive(PrimitiveType type) {
  return MemberType::Primitive(type);
}
// The bits are the value's own pattern in the low bytes, not sign-extended: an SByte of -128 is
// 0x80, an Int16 of -2 is 0xFFFE.
Value Bits(PrimitiveType type, std::uint64_t bits) {
  return {Value::Kind::Primitive, type, bits};
}

// Root (1) holds an inline string, an inline child from a library declared mid-stream, a
// forward reference to a second child, a forward reference to an Int32 array, an inline
// object array with null runs, a cycle back to the root and a null.
std::string GraphOfEveryKind() {
  const ClassLayout root{"Root",
                         2,
                         {"name", "child", "later", "numbers", "things", "nothing"},
                         {Of(BinaryType::String),
                          MemberType::Class("Child", 2),
                          MemberType::Class("Child", 2),
                          {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0},
                          Of(BinaryType::ObjectArray),
                          Of(BinaryType::Object)}};
  const ClassLayout child{"Child",
                          30,
                          {"flag", "big", "ratio", "small"},
                          {Primitive(PrimitiveType::Boolean), Primitive(PrimitiveType::Int64),
                           Primitive(PrimitiveType::Double), Primitive(PrimitiveType::SByte)}};
  // The calls follow the order of the stream: after a class record come its members in layout
  // order, and an inline object must be complete before the outer object's next member.
  nrbf::Writer w;
  w.Header(1);
  w.Library(2, "Lib, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
  w.ClassWithMembersAndTypes(1, root);
  w.ObjectString(10, "h\xC3\xA9llo");
  // A library record may stand between two member values without being one. It has to precede the
  // Child record, whose layout names library 30; that class record then fills the member child.
  w.Library(30, "Second");
  w.ClassWithMembersAndTypes(11, child);
  // Primitive members are written bare, since the layout already gives their types, so their order
  // and widths must match child's layout. The Int64 ~0ull - 4 is -5.
  for (const Value& v :
       {Bits(PrimitiveType::Boolean, 1), Bits(PrimitiveType::Int64, ~0ull - 4),
        Bits(PrimitiveType::Double, 0x400921FB54442D18ull), Bits(PrimitiveType::SByte, 0x80)}) {
    w.Primitive(v);
  }
  // Neither id exists yet: both objects are written after the root is complete, so the reader has
  // to accept a reference before its target.
  w.Reference(20);
  w.Reference(21);
  // The 300 slots are used up exactly: 1 reference, 256 nulls, the string and 42 nulls. Slot 257
  // therefore holds "x", and the reading test relies on that.
  const std::int32_t length = 300;
  w.BinaryArray(12, nrbf::ArrayKind::Single, {&length, 1}, Of(BinaryType::Object));
  w.Reference(1);
  w.Nulls(256);
  w.ObjectString(13, "x");
  w.Nulls(42);
  // Not part of the run above: the array is full, and this null is the root's last member,
  // nothing. A run of 43 would overrun the array.
  w.Nulls(1);
  w.ClassWithId(20, 11);
  for (const Value& v : {Bits(PrimitiveType::Boolean, 0), Bits(PrimitiveType::Int64, 7),
                         Bits(PrimitiveType::Double, 0), Bits(PrimitiveType::SByte, 1)}) {
    w.Primitive(v);
  }
  const std::int32_t three = 3;
  w.BinaryArray(21, nrbf::ArrayKind::Single, {&three, 1}, Primitive(PrimitiveType::Int32));
  w.Int32s(std::vector<std::int32_t>{5, -6, 7});
  w.MessageEnd();
  return w.Take();
}

TEST(NrbfTest, ReadsAGraphOfEveryRecordKind) {
  const std::string bytes = GraphOfEveryKind();
  const nrbf::Graph graph = nrbf::Read(bytes);
  ASSERT_EQ(graph.rootId, 1);
  EXPECT_EQ(graph.headerId, -1);
  EXPECT_EQ(*graph.LibraryName(30), "Second");
  const nrbf::Object& root = *graph.Find(1);
  ASSERT_EQ(graph.LayoutOf(root).memberNames.size(), 6u);

  const nrbf::Object& name = *graph.Find(graph.Member(root, 0).ReferencedId());
  EXPECT_EQ(graph.StringOf(name), "h\xC3\xA9llo");

  const nrbf::Object& child = *graph.Find(graph.Member(root, 1).ReferencedId());
  EXPECT_EQ(child.id, 11);
  EXPECT_EQ(graph.Member(child, 0).bits, 1u);
  EXPECT_EQ(graph.Member(child, 1).bits, ~0ull - 4);
  EXPECT_EQ(graph.Member(child, 2).bits, 0x400921FB54442D18ull);
  EXPECT_EQ(graph.Member(child, 3).bits, 0x80u);

  const nrbf::Object& later = *graph.Find(graph.Member(root, 2).ReferencedId());
  // Both children must share one layout, since 20 was written by reference to 11's class metadata.
  EXPECT_EQ(later.layout, child.layout);
  EXPECT_EQ(graph.Member(later, 1).bits, 7u);

  const nrbf::ArrayData& numbers = graph.ArrayOf(*graph.Find(21));
  ASSERT_EQ(numbers.size, 3);
  EXPECT_EQ(numbers.At(1).AsInt32(), -6);

  const nrbf::Object& things = *graph.Find(graph.Member(root, 4).ReferencedId());
  const nrbf::ArrayData& array = graph.ArrayOf(things);
  EXPECT_EQ(array.size, 300);
  // Only slots 0 and 257 are stored, so At has to answer Null for the gaps; slots 1 and 299 below
  // check the first and the last of them.
  EXPECT_EQ(array.items.size(), 2u);  // nulls are not stored
  EXPECT_EQ(array.At(0).ReferencedId(), 1);
  EXPECT_EQ(array.At(1).kind, Value::Kind::Null);
  EXPECT_EQ(graph.StringOf(*graph.Find(array.At(257).ReferencedId())), "x");
  EXPECT_EQ(array.At(299).kind, Value::Kind::Null);
  EXPECT_EQ(graph.Member(root, 5).kind, Value::Kind::Null);
}

TEST(NrbfTest, NestsDeeplyWithoutRecursion) {
  // Each object holds the next one inline: a recursive reader would run out of stack.
  constexpr std::int32_t kDepth = 200000;
  const ClassLayout node{"Node", 2, {"next"}, {Of(BinaryType::Object)}};
  nrbf::Writer w;
  w.Header(1);
  w.Library(2, "Lib");
  w.ClassWithMembersAndTypes(1, node);
  // Ids run from 3 to kDepth + 1, as 1 is the root and 2 the library: 199,999 objects and the root
  // make kDepth. Each record is the value of the previous object's next.
  for (std::int32_t id = 3; id < kDepth + 2; ++id) w.ClassWithId(id, 1);
  w.Nulls(1);
  w.MessageEnd();
  const nrbf::Graph graph = nrbf::Read(w.Bytes());
  ASSERT_EQ(graph.objects.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(graph.Member(*graph.Find(1), 0).ReferencedId(), 3);
  EXPECT_EQ(graph.Member(*graph.Find(kDepth + 1), 0).kind, Value::Kind::Null);
}

TEST(NrbfTest, EncodesNullRunsAndLengthsInTheShortestForm) {
  // One null is a record of its own, 2 to 255 take a one-byte count and larger runs a four-byte
  // little-endian one: 70000 is 0x11170, hence 70 11 01 00. Strings holding a zero byte need an
  // explicit length, or they would end there.
  const std::pair<std::int32_t, std::string> runs[] = {
      {1, "\x0A"},
      {2, std::string("\x0D\x02", 2)},
      {255, std::string("\x0D\xFF", 2)},
      {256, std::string("\x0E\x00\x01\x00\x00", 5)},
      {70000, std::string("\x0E\x70\x11\x01\x00", 5)},
  };
  for (const auto& [count, bytes] : runs) {
    nrbf::Writer w;
    w.Nulls(count);
    EXPECT_EQ(w.Bytes(), bytes) << count;
  }
  // Seven bits a byte, lowest group first, the high bit set while more follow: 128 is 0 + 1 * 128,
  // hence 80 01. 127 and 16383 are the last lengths to fit one and two bytes.
  const std::pair<std::size_t, std::string> prefixes[] = {
      {0, std::string("\x00", 1)},
      {127, "\x7F"},
      {128, std::string("\x80\x01", 2)},
      {16383, std::string("\xFF\x7F", 2)},
      {16384, std::string("\x80\x80\x01", 3)},
  };
  for (const auto& [length, prefix] : prefixes) {
    nrbf::Writer w;
    w.String(std::string(length, 'a'));
    EXPECT_EQ(w.Bytes().substr(0, prefix.size()), prefix) << length;
    EXPECT_EQ(w.Bytes().size(), prefix.size() + length);
  }
}

// A stream whose root is one Object-typed member holding `value`, given as raw bytes.
std::string RootHolding(const std::string& value) {
  nrbf::Writer w;
  w.Header(1);
  w.Library(2, "Lib");
  w.ClassWithMembersAndTypes(1, {"Box", 2, {"value"}, {Of(BinaryType::Object)}});
  // The raw bytes stand where the member's value is due, and 0B ends the message, so value alone
  // decides whether the stream is valid.
  return w.Take() + value + "\x0B";
}

TEST(NrbfTest, RejectsMalformedStreams) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // In the hand-written values 01 is a class record by metadata id, 08 a typed primitive with its
  // type code, 09 a reference, 0C a library and 0D a null run with its count.
  const Case cases[] = {
      {"unknown class metadata", RootHolding(std::string("\x01\x05\0\0\0\x09\0\0\0", 9)),
       "class metadata 9"},
      {"null run in a class member", RootHolding("\x0D\x02"), "outside an array"},
      {"message end as a value", RootHolding("\x0B"), "MessageEnd cannot stand for a member"},
      {"reference to id 0", RootHolding(std::string("\x09\0\0\0\0", 5)), "referenced id is 0"},
      {"dangling reference", RootHolding(std::string("\x09\x07\0\0\0", 5)), "object 7"},
      {"library declared twice", RootHolding(std::string("\x0C\x02\0\0\0\x01x\x0A", 8)),
       "declared twice"},
      {"invalid primitive type", RootHolding(std::string("\x08\x04\0", 3)), "primitive type 4"},
      {"string as a typed primitive", RootHolding(std::string("\x08\x12\0", 3)),
       "not allowed here"},
      {"invalid UTF-8 char", RootHolding(std::string("\x08\x03\xFF", 3)), "invalid UTF-8"},
      {"absurd member count",
       std::string(
           "\0\x01\0\0\0\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0\x04\x01\0\0\0\x01X\xFF\xFF\xFF\x7F", 29),
       "declares 2147483647 members"},
      {"root not in the stream",
       std::string("\0\x05\0\0\0\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0\x0B", 18), "root object 5"},
  };
  for (const Case& c : cases) {
    try {
      // Only the exception matters. ADD_FAILURE lets the remaining cases run, and an exception of
      // another type is not caught here and fails the test.
      nrbf::Read(c.bytes);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const nrbf::FormatError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
          << c.name << ": got \"" << error.what() << "\"";
    }
  }
}

TEST(NrbfTest, ReadsTypedPrimitivesAndChars) {
  // Char is UTF-8 of one character; a typed primitive carries its own type code.
  const std::string euroBytes = RootHolding("\x08\x03\xE2\x82\xAC");
  // E2 82 AC decodes as 0x2000 + 0x80 + 0x2C = 0x20AC: bits hold the character's code, not its
  // bytes.
  const nrbf::Graph euro = nrbf::Read(euroBytes);
  EXPECT_EQ(euro.Member(*euro.Find(1), 0).bits, 0x20ACu);
  const std::string numberBytes = RootHolding(std::string("\x08\x07\xFE\xFF", 4));
  const nrbf::Graph number = nrbf::Read(numberBytes);
  EXPECT_EQ(number.Member(*number.Find(1), 0).type, PrimitiveType::Int16);
  EXPECT_EQ(number.Member(*number.Find(1), 0).bits, 0xFFFEu);
}

}  // namespace
