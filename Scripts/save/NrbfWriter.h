#pragma once
// Emits MS-NRBF records into a byte string. The caller decides the object graph and the order
// of records; the writer only encodes them (a class record's member values follow it, written
// with the value functions, as the format lays them out).

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "Scripts/save/Nrbf.h"

namespace nrbf {

inline void StoreInt32(char* at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &bits, 4);
  } else {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(bits >> (8 * i));
  }
}

class Writer {
 public:
  void Reserve(std::size_t bytes);
  std::string_view Bytes() const { return {bytes_.data(), used_}; }
  std::string Take();
  // Forgets the bytes written so far, keeping the room, for passing a long stream on in pieces.
  void Clear() { used_ = 0; }

  void Header(std::int32_t rootId, std::int32_t headerId = -1);
  void Library(std::int32_t libraryId, std::string_view name);
  // A system class record when layout.libraryId is kSystemLibrary, else a class record.
  void ClassWithMembersAndTypes(std::int32_t objectId, const ClassLayout& layout);
  void ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    RecordWithId(RecordType::ClassWithId, objectId);
    Int32(metadataId);
  }
  void BinaryArray(std::int32_t objectId, ArrayKind kind, std::span<const std::int32_t> lengths,
                   const MemberType& itemType, std::span<const std::int32_t> lowerBounds = {});
  void ObjectString(std::int32_t objectId, std::string_view value);
  void MessageEnd();

  // Values of members and array slots.
  void Reference(std::int32_t objectId) { RecordWithId(RecordType::MemberReference, objectId); }
  // References to `count` objects numbered on from `firstId`, as an array's slots hold them.
  void References(std::int32_t firstId, std::int32_t count) {
    char* at = Room(5 * static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i, at += 5) {
      at[0] = static_cast<char>(RecordType::MemberReference);
      StoreInt32(at + 1, firstId + i);
    }
  }
  // `count` nulls in the shortest form: ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple.
  void Nulls(std::int32_t count);
  void Int32(std::int32_t value) { StoreInt32(Room(4), value); }
  void Int32s(std::span<const std::int32_t> values) {
    char* at = Room(values.size_bytes());
    for (std::size_t i = 0; i < values.size(); ++i) StoreInt32(at + 4 * i, values[i]);
  }
  void Primitive(const Value& value);

  // A length-prefixed string: the length in 7-bit groups, low group first, then the bytes.
  void String(std::string_view text);

  // Room for `size` bytes that the caller lays out itself (records of a known shape).
  char* Append(std::size_t size) { return Room(size); }

 private:
  // Room for `size` more bytes, written through the returned pointer. Small records are
  // written with fixed-size copies, which is what makes the writer fast.
  char* Room(std::size_t size) {
    if (bytes_.size() - used_ < size) Grow(size);
    char* at = bytes_.data() + used_;
    used_ += size;
    return at;
  }
  void Grow(std::size_t size);
  void Byte(std::uint8_t value) { *Room(1) = static_cast<char>(value); }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void RecordWithId(RecordType type, std::int32_t id) {
    char* at = Room(5);
    at[0] = static_cast<char>(type);
    StoreInt32(at + 1, id);
  }
  void Fixed(std::uint64_t bits, std::size_t size);
  void TypeInfo(const MemberType& type);

  std::string bytes_;  // sized ahead; the first used_ bytes are the stream
  std::size_t used_ = 0;
};

}  // namespace nrbf
