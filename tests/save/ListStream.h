#pragma once
// Builds outfit-list streams record by record, with knobs to make each part deviate from what
// the game writes, for the reader's acceptance and rejection tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/save/NrbfWriter.h"
#include "Scripts/generated/OutfitData.h"

namespace save_test {

inline std::string FullLibraryName(const std::string& simpleName) {
  return simpleName + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

inline std::vector<nrbf::MemberType> Int32Types(std::size_t count) {
  return std::vector<nrbf::MemberType>(count,
                                       nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32));
}

struct ListShape {
  std::string library = FullLibraryName("DressUpGame");
  std::string listLibrary;  // the library named in the list's class name; empty: `library`
  std::string listClass;    // empty: the generic list of Liora+OutfitData
  bool listInGameLibrary = false;
  std::vector<std::string> listMembers = {"_items", "_size", "_version"};
  std::vector<nrbf::MemberType> listTypes = {
      nrbf::MemberType::Class("Liora+OutfitData[]", 2),
      nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
      nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)};
  std::optional<std::int32_t> size;  // default: the number of outfits
  std::int32_t version = 0;
  std::optional<std::int32_t> arrayLength;  // default: the number of outfits
  std::string itemClass = "Liora+OutfitData";
  std::string outfitClass = "Liora+OutfitData";
  std::vector<std::string> outfitMembers{save::kOutfitFieldNames.begin(),
                                         save::kOutfitFieldNames.end()};
  std::vector<nrbf::MemberType> outfitTypes = Int32Types(save::kOutfitFieldCount);
  std::vector<save::OutfitData> outfits;
  bool reverseOutfitRecords = false;  // outfit records after the array in reverse slot order
  bool inlineOutfits = false;         // outfit records inside the array's slots
};

// Writes one member value of `type`, taking object ids for strings from `nextId`.
inline void WriteMember(nrbf::Writer& writer, const nrbf::MemberType& type, std::int32_t value,
                        std::int32_t& nextId) {
  if (type.binaryType == nrbf::BinaryType::String) {
    writer.ObjectString(nextId++, std::to_string(value));
  } else if (type.binaryType != nrbf::BinaryType::Primitive) {
    writer.Nulls(1);
  } else {
    writer.Primitive({nrbf::Value::Kind::Primitive, type.primitive,
                      static_cast<std::uint64_t>(static_cast<std::int64_t>(value))});
  }
}

// The value an outfit record holds for the member `name`: the game's field of that name, or a
// value of its own for a member the game does not know.
inline constexpr std::int32_t kUnknownMemberValue = 0x5EED;
inline std::int32_t MemberValue(const save::OutfitData& outfit, std::string_view name) {
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
    if (save::kOutfitFieldNames[f] == name) return outfit.*save::kOutfitFields[f];
  }
  return kUnknownMemberValue;
}

inline std::string BuildList(const ListShape& shape) {
  const auto count = static_cast<std::int32_t>(shape.outfits.size());
  const std::string listLibrary = shape.listLibrary.empty() ? shape.library : shape.listLibrary;
  nrbf::ClassLayout list{
      shape.listClass.empty()
          ? "System.Collections.Generic.List`1[[Liora+OutfitData, " + listLibrary + "]]"
          : shape.listClass,
      shape.listInGameLibrary ? 2 : nrbf::kSystemLibrary, shape.listMembers, shape.listTypes};
  nrbf::ClassLayout outfit{shape.outfitClass, 2, shape.outfitMembers, shape.outfitTypes};
  std::int32_t nextId = 4 + count;  // ids after the outfits, for strings

  nrbf::Writer writer;
  writer.Header(1);
  writer.Library(2, shape.library);
  writer.ClassWithMembersAndTypes(1, list);
  for (std::size_t i = 0; i < list.memberTypes.size(); ++i) {
    const std::int32_t values[] = {3, shape.size.value_or(count), shape.version};
    if (i == 0 && list.memberTypes[0].binaryType != nrbf::BinaryType::Primitive) {
      writer.Reference(3);
    } else {
      WriteMember(writer, list.memberTypes[i], values[std::min<std::size_t>(i, 2)], nextId);
    }
  }

  auto writeOutfit = [&](std::int32_t k) {
    if (k == 0) {
      writer.ClassWithMembersAndTypes(4, outfit);
    } else {
      writer.ClassWithId(4 + k, 4);
    }
    const auto& data = shape.outfits[static_cast<std::size_t>(k)];
    for (std::size_t m = 0; m < outfit.memberTypes.size(); ++m) {
      WriteMember(writer, outfit.memberTypes[m], MemberValue(data, outfit.memberNames[m]), nextId);
    }
  };

  const std::int32_t length = shape.arrayLength.value_or(count);
  writer.BinaryArray(3, nrbf::ArrayKind::Single, {&length, 1},
                     nrbf::MemberType::Class(shape.itemClass, 2));
  for (std::int32_t k = 0; k < count; ++k) {
    if (shape.inlineOutfits) {
      writeOutfit(k);
    } else {
      writer.Reference(4 + k);
    }
  }
  writer.Nulls(length - count);
  if (!shape.inlineOutfits) {
    for (std::int32_t i = 0; i < count; ++i) {
      // The class description must come first in the stream, whichever outfit carries it.
      writeOutfit(shape.reverseOutfitRecords ? (i == 0 ? 0 : count - i) : i);
    }
  }
  writer.MessageEnd();
  return writer.Take();
}

// The value of field `field` (by position) of outfit `outfit`, as the .NET peer's Sample() gives
// it: distinct, signed, wide.
inline int SampleValue(int outfit, int field) {
  // Wrapping as the peer's unchecked C# arithmetic does, so large counts stay defined.
  const std::uint32_t value = static_cast<std::uint32_t>(outfit * 15 + field) * 40503u -
                              static_cast<std::uint32_t>(7 * field * field) - 1000u;
  return static_cast<int>(field % 2 ? 0u - value : value);
}

inline std::vector<save::OutfitData> SampleOutfits(int count) {
  std::vector<save::OutfitData> outfits(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
      outfits[static_cast<std::size_t>(k)].*save::kOutfitFields[f] =
          SampleValue(k, static_cast<int>(f));
    }
  }
  return outfits;
}

}  // namespace save_test
