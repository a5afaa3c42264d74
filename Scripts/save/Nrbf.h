#pragma once
// Vocabulary of the .NET binary serialization format (MS-NRBF) shared by NrbfReader and
// NrbfWriter: record and type codes, member type descriptions and the object graph a reader
// builds. Nothing here knows about outfits.

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,  // not a valid code; marks "no primitive type" in MemberType
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class ArrayKind : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Library id 0 stands for the system library, which the format never declares.
inline constexpr std::int32_t kSystemLibrary = 0;

// Bytes a primitive takes in the stream; 0 for those of variable size (Char, Decimal) and
// for None, Null and String, which are no primitive values.
constexpr std::size_t PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

// Reads N bytes (at most 8) as a little-endian number.
template <std::size_t N>
std::uint64_t LoadLittleEndian(const std::uint8_t* bytes) {
  static_assert(N <= 8);
  std::uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, bytes, N);
  } else {
    for (std::size_t i = 0; i < N; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  }
  return value;
}

inline std::uint64_t LoadLittleEndian(const std::uint8_t* bytes, std::size_t size) {
  switch (size) {
    case 1:
      return LoadLittleEndian<1>(bytes);
    case 2:
      return LoadLittleEndian<2>(bytes);
    case 4:
      return LoadLittleEndian<4>(bytes);
    default:
      return LoadLittleEndian<8>(bytes);
  }
}

// A name from a stream, fit for a one-line message: control bytes become '?', and a long
// name is cut to `limit` bytes followed by "...".
std::string Printable(std::string_view name, std::size_t limit = 120);

// Thrown for any stream that does not follow the format; the message is one line.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A member's or an array item's declared type: the binary type plus its additional info.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t libraryId = kSystemLibrary;        // Class

  static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
  static MemberType Class(std::string name, std::int32_t library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), library};
  }
  bool operator==(const MemberType&) const = default;
};

struct ClassLayout {
  std::string name;
  std::int32_t libraryId = kSystemLibrary;
  std::vector<std::string> memberNames{};
  std::vector<MemberType> memberTypes{};
  // Set by the reader when every member is a fixed-size primitive: such objects keep their
  // values where they are in the stream (Graph::source), each member at its offset.
  std::vector<std::uint32_t> rawOffsets{};
  std::uint32_t rawSize = 0;

  bool IsRaw() const { return rawSize > 0; }
};

// One member or array slot. A primitive keeps its little-endian bits zero-extended (a Char its
// code point, a Decimal the index of its text in Graph::decimals); a reference keeps the id.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  std::uint64_t bits = 0;

  static Value Int32(std::int32_t v) {
    return {Kind::Primitive, PrimitiveType::Int32, static_cast<std::uint32_t>(v)};
  }
  static Value Reference(std::int32_t id) {
    return {Kind::Reference, PrimitiveType::None, static_cast<std::uint32_t>(id)};
  }
  bool IsInt32() const { return kind == Kind::Primitive && type == PrimitiveType::Int32; }
  std::int32_t AsInt32() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  }
  std::int32_t ReferencedId() const { return AsInt32(); }
};

struct ArrayData {
  ArrayKind kind = ArrayKind::Single;
  std::vector<std::int32_t> lengths;      // one per dimension
  std::vector<std::int32_t> lowerBounds;  // empty unless an offset kind
  MemberType itemType;
  std::int64_t size = 0;  // product of the lengths
  // Only the slots that are not null, by ascending index, so runs of nulls cost nothing.
  std::vector<std::pair<std::int64_t, Value>> items;

  Value At(std::int64_t index) const;
};

struct Object {
  enum class Kind : std::uint8_t { Class, Array, String };
  std::int32_t id = 0;
  Kind kind = Kind::Class;
  std::uint32_t layout = 0;  // Class: index into Graph::classes
  // Class: offset of its values in Graph::source if its layout is raw, else index of the
  // first in Graph::memberValues; Array, String: index into Graph::arrays, Graph::strings.
  std::uint32_t data = 0;
};

struct Graph {
  std::int32_t rootId = 0;
  std::int32_t headerId = 0;
  std::map<std::int32_t, std::string> libraries;
  std::vector<ClassLayout> classes;
  std::vector<Object> objects;  // in stream order
  std::vector<Value> memberValues;
  // The stream read. The graph refers to it for raw member values: keep it alive meanwhile.
  std::string_view source;
  std::vector<ArrayData> arrays;
  std::vector<std::string> strings;
  std::vector<std::string> decimals;
  std::size_t endOffset = 0;  // bytes up to and including the message end

  const Object* Find(std::int32_t id) const {
    if (sparseIndex_.empty()) {
      const auto slot = static_cast<std::uint64_t>(std::int64_t{id} - denseBase_);
      if (slot >= denseIndex_.size()) return nullptr;
      const std::int32_t index = denseIndex_[slot];
      return index < 0 ? nullptr : &objects[static_cast<std::size_t>(index)];
    }
    return FindSparse(id);
  }
  // Member `index` of a class instance (index below its layout's member count).
  Value Member(const Object& object, std::size_t index) const;
  // The values of a raw layout's instance as they were in the stream.
  const std::uint8_t* RawMembers(const Object& object) const {
    return reinterpret_cast<const std::uint8_t*>(source.data()) + object.data;
  }
  const ClassLayout& LayoutOf(const Object& object) const { return classes[object.layout]; }
  const ArrayData& ArrayOf(const Object& object) const { return arrays[object.data]; }
  const std::string& StringOf(const Object& object) const { return strings[object.data]; }
  const std::string* LibraryName(std::int32_t libraryId) const;

  // Called once all objects are in: indexes ids, rejecting duplicates.
  void IndexObjects();

 private:
  const Object* FindSparse(std::int32_t id) const;

  // Ids are usually dense (a writer counts them), so a table; otherwise sorted pairs.
  std::int32_t denseBase_ = 0;
  std::vector<std::int32_t> denseIndex_;
  std::vector<std::pair<std::int32_t, std::uint32_t>> sparseIndex_;
};

}  // namespace nrbf
