/*
 * Encodes records in little-endian order into a string that is sized ahead, where used_ marks the
 * end of the stream. Writes obtain their place from Room, which calls Grow when space runs out, so
 * a pointer into the buffer holds only until the next write. Nothing checks ids or the order of
 * records; that is up to the caller.
 */
#include "Scripts/save/NrbfWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace nrbf {

void Writer::Reserve(std::size_t bytes) {
  // `bytes` is the total size, not an addition, and a smaller value changes nothing.
  if (bytes > bytes_.size()) bytes_.resize(bytes);
}

std::string Writer::Take() {
  // Cuts off the spare room behind the stream, which would otherwise be handed out as data.
  bytes_.resize(used_);
  used_ = 0;
  return std::move(bytes_);
}

void Writer::Grow(std::size_t size) {
  // Doubling keeps repeated growth cheap, and the second term covers a single large request: 100
  // bytes with 90 used and 300 wanted become 454.
  bytes_.resize(std::max(bytes_.size() * 2, used_ + size + 64));
}

void Writer::Fixed(std::uint64_t bits, std::size_t size) {
  char* at = Room(size);
  for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<char>(bits >> (8 * i));
}

void Writer::String(std::string_view text) {
  if (text.size() > INT32_MAX) throw std::length_error("string too long for the format");
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    // The cast keeps the low seven bits and the continuation flag: 300 is written as 0xAC, then
    // 0x02.
    Byte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  Byte(static_cast<std::uint8_t>(length));
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (!text.empty()) std::memcpy(Room(text.size()), text.data(), text.size());
}

void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  Int32(1);  // major version
  Int32(0);  // minor version
}

void Writer::Library(std::int32_t libraryId, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  Int32(libraryId);
  String(name);
}

void Writer::TypeInfo(const MemberType& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      Byte(static_cast<std::uint8_t>(type.primitive));
      break;
    case BinaryType::SystemClass:
      String(type.className);
      break;
    case BinaryType::Class:
      String(type.className);
      Int32(type.libraryId);
      break;
    default:
      break;
  }
}

void Writer::ClassWithMembersAndTypes(std::int32_t objectId, const ClassLayout& layout) {
  const bool system = layout.libraryId == kSystemLibrary;
  Record(system ? RecordType::SystemClassWithMembersAndTypes
                : RecordType::ClassWithMembersAndTypes);
  Int32(objectId);
  String(layout.name);
  Int32(static_cast<std::int32_t>(layout.memberNames.size()));
  for (const auto& name : layout.memberNames) String(name);
  // The count comes from memberNames, so memberTypes must have the same length. Types and their
  // extra info go out in separate passes, as the reader expects.
  for (const auto& type : layout.memberTypes) Byte(static_cast<std::uint8_t>(type.binaryType));
  for (const auto& type : layout.memberTypes) TypeInfo(type);
  if (!system) Int32(layout.libraryId);
}

void Writer::BinaryArray(std::int32_t objectId, ArrayKind kind,
                         std::span<const std::int32_t> lengths, const MemberType& itemType,
                         std::span<const std::int32_t> lowerBounds) {
  Record(RecordType::BinaryArray);
  Int32(objectId);
  Byte(static_cast<std::uint8_t>(kind));
  Int32(static_cast<std::int32_t>(lengths.size()));
  Int32s(lengths);
  if (kind >= ArrayKind::SingleOffset) Int32s(lowerBounds);
  Byte(static_cast<std::uint8_t>(itemType.binaryType));
  TypeInfo(itemType);
}

void Writer::ObjectString(std::int32_t objectId, std::string_view value) {
  Record(RecordType::BinaryObjectString);
  Int32(objectId);
  String(value);
}

void Writer::MessageEnd() {
  Record(RecordType::MessageEnd);
}

void Writer::Nulls(std::int32_t count) {
  // Writes nothing for zero, since the reader refuses an empty run.
  if (count <= 0) return;
  if (count == 1) {
    Record(RecordType::ObjectNull);
  } else if (count <= 255) {
    Record(RecordType::ObjectNullMultiple256);
    Byte(static_cast<std::uint8_t>(count));
  } else {
    Record(RecordType::ObjectNullMultiple);
    Int32(count);
  }
}

void Writer::Primitive(const Value& value) {
  const std::size_t size = PrimitiveSize(value.type);
  // Char and Decimal need their text; no save of ours writes them.
  if (size == 0) throw std::invalid_argument("the writer encodes fixed-size primitives only");
  Fixed(value.bits, size);
}

}  // namespace nrbf
