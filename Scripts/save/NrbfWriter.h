#pragma once
// Emits MS-NRBF records into a byte string. The caller decides the object graph and the order
// of records; the writer only encodes them (a class record's member values follow it, written
// with the value functions, as the format lays them out).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "save/Nrbf.h"

namespace nrbf {

class Writer {
 public:
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  const std::string& Bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

  void Header(std::int32_t rootId, std::int32_t headerId = -1);
  void Library(std::int32_t libraryId, std::string_view name);
  // A system class record when layout.libraryId is kSystemLibrary, else a class record.
  void ClassWithMembersAndTypes(std::int32_t objectId, const ClassLayout& layout);
  void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
  void BinaryArray(std::int32_t objectId, ArrayKind kind, std::span<const std::int32_t> lengths,
                   const MemberType& itemType, std::span<const std::int32_t> lowerBounds = {});
  void ObjectString(std::int32_t objectId, std::string_view value);
  void MessageEnd();

  // Values of members and array slots.
  void Reference(std::int32_t objectId);
  // `count` nulls in the shortest form: ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple.
  void Nulls(std::int32_t count);
  void Int32(std::int32_t value);
  void Int32s(std::span<const std::int32_t> values);
  void Primitive(const Value& value);

  // A length-prefixed string: the length in 7-bit groups, low group first, then the bytes.
  void String(std::string_view text);

 private:
  void Byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Fixed(std::uint64_t bits, std::size_t size);
  void TypeInfo(const MemberType& type);

  std::string bytes_;
};

}  // namespace nrbf
