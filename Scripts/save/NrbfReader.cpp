/*
 * Parses the bytes in one forward pass into the flat tables of a Graph, which refer to each other
 * by index. The main loop reads top-level records until an object with unread slots pushes a
 * frame; from then on it fills slots of the innermost frame until the stack is empty again. A
 * nested object pushes its own frame, so its contents are read before the next slot of its parent.
 * References stay plain ids during the pass and are looked up after the message end, when objects
 * are indexed. Malformed input ends the pass with a FormatError, and the half-built graph goes
 * with it.
 */
#include "Scripts/save/NrbfReader.h"

#include <array>
#include <unordered_map>

namespace nrbf {
namespace {

// Indexed by the record code, so the order of the names matters: 17 gives "ArraySingleString",
// while 18 is past the table and gives "unknown record type 18". The result goes into error
// messages only.
std::string RecordName(std::uint8_t code) {
  static constexpr std::array<const char*, 18> kNames = {
      "SerializedStreamHeader",
      "ClassWithId",
      "SystemClassWithMembers",
      "ClassWithMembers",
      "SystemClassWithMembersAndTypes",
      "ClassWithMembersAndTypes",
      "BinaryObjectString",
      "BinaryArray",
      "MemberPrimitiveTyped",
      "MemberReference",
      "ObjectNull",
      "MessageEnd",
      "BinaryLibrary",
      "ObjectNullMultiple256",
      "ObjectNullMultiple",
      "ArraySinglePrimitive",
      "ArraySingleObject",
      "ArraySingleString",
  };
  if (code < kNames.size()) return kNames[code];
  return "unknown record type " + std::to_string(code);
}

// Good for one stream: Run moves the graph out at the end, so a second call would start from spent
// state.
class Parser {
 public:
  Parser(std::string_view bytes, const ReadOptions& options)
      : begin_(reinterpret_cast<const std::uint8_t*>(bytes.data())),
        pos_(begin_),
        end_(begin_ + bytes.size()),
        options_(options) {
    // Objects of fixed-size primitives store a byte offset counted from begin_, so the graph has
    // to carry this same view for those offsets to mean anything.
    graph_.source = bytes;
    // The smallest object record (ClassWithId) takes 9 bytes. Untouched capacity costs no
    // memory, and this spares the copies of growing.
    graph_.objects.reserve(bytes.size() / 9);
  }

  Graph Run() {
    ReadHeader();
    for (;;) {
      // An open frame comes first because the bytes after a class or array record belong to its
      // slots. They may be bare primitive values, which must not be taken for record codes.
      if (!frames_.empty()) {
        FillNextSlot();
        continue;
      }
      const std::uint8_t code = Byte("record type");
      if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
        continue;
      }
      // Nulls, references and typed primitives only make sense inside a slot. ReadReferenceable
      // returns 0 for them, as it does for a second stream header.
      if (ReadReferenceable(code) == 0) {
        Fail(RecordName(code) + " cannot stand at the top level of a stream");
      }
    }
    graph_.endOffset = Offset();
    // Both CheckReferences and the root lookup go through Find, so indexing comes before them. It
    // waits for the message end because objects are still being added until then.
    graph_.IndexObjects();
    CheckReferences();
    if (graph_.Find(graph_.rootId) == nullptr) {
      throw FormatError("the root object " + std::to_string(graph_.rootId) +
                        " is not in the stream");
    }
    // The move is spelled out because graph_ is a member; a plain return would copy the whole
    // graph.
    return std::move(graph_);
  }

 private:
  // An object whose members or items are still being read. Only classes with non-primitive
  // members and arrays of non-primitive items get one; those are the only ones that nest.
  struct Frame {
    // Refers to tables by index, not by pointer, since nested objects make those vectors grow and
    // move. The slots before `next` are done, and the frame is finished once `next` equals
    // `count`.
    bool isArray = false;
    std::uint32_t layout = 0;  // class: its layout
    std::uint32_t target = 0;  // class: first value slot; array: index into Graph::arrays
    std::int64_t next = 0;
    std::int64_t count = 0;
  };

  std::size_t Left() const { return static_cast<std::size_t>(end_ - pos_); }
  std::size_t Offset() const { return static_cast<std::size_t>(pos_ - begin_); }

  // The offset is that of the next unread byte, so a bad value is reported just past itself: a
  // zero id stored at offset 17 is reported at offset 21.
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError(what + " at offset " + std::to_string(Offset()));
  }

  // In 64 bits whatever the build: a count of a 32-bit browser build must not wrap around.
  void Need(std::uint64_t bytes, const char* what) const {
    // Compares with the bytes left instead of computing pos_ + bytes, which could point beyond the
    // buffer. It does not advance; the caller moves pos_ after reading.
    if (Left() < bytes) [[unlikely]] {
      Truncated(bytes, what);
    }
  }

  [[noreturn, gnu::noinline]] void Truncated(std::uint64_t bytes, const char* what) const {
    Fail(std::string("truncated input: ") + what + " needs " + std::to_string(bytes) + " bytes, " +
         std::to_string(Left()) + " left");
  }

  template <std::size_t N>
  std::uint64_t Fixed(const char* what) {
    Need(N, what);
    const std::uint64_t value = LoadLittleEndian<N>(pos_);
    pos_ += N;
    return value;
  }

  std::uint8_t Byte(const char* what) { return static_cast<std::uint8_t>(Fixed<1>(what)); }
  std::int32_t Int32(const char* what) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed<4>(what)));
  }

  // Zero passes here. Callers for which it makes no sense, such as the array rank and null runs,
  // refuse it themselves.
  std::int32_t Count(const char* what) {
    const std::int32_t count = Int32(what);
    if (count < 0) Fail(std::string(what) + " is negative (" + std::to_string(count) + ")");
    return count;
  }

  // Zero is kept free because ReadReferenceable returns it for "not an object". Negative ids are
  // accepted.
  std::int32_t ObjectId(const char* what) {
    const std::int32_t id = Int32(what);
    if (id == 0) Fail(std::string(what) + " is 0");
    return id;
  }

  // Length prefix in 7-bit groups, low group first, then that many bytes of UTF-8.
  std::string String(const char* what) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t group = Byte(what);
      // The fifth group supplies bits 28 to 30 only. A larger value would set bit 31 or announce a
      // sixth group, so this check also ends the loop and keeps the length within 31 bits.
      if (shift == 28 && group > 0x07) Fail(std::string("length of ") + what + " is too large");
      // The bytes 0xAC 0x02 give 0x2C, then 2 << 7, together 300.
      length |= std::uint32_t{group & 0x7Fu} << shift;
      if ((group & 0x80) == 0) break;
    }
    // Checked before the string is built, so a false length cannot cause a large allocation.
    Need(length, what);
    std::string text(reinterpret_cast<const char*>(pos_), length);
    pos_ += length;
    return text;
  }

  void ReadHeader() {
    if (Byte("stream header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      // Rewound so that the message points at offset 0 and not behind the byte just read.
      pos_ = begin_;
      Fail("not a binary serialization stream (no stream header)");
    }
    graph_.rootId = Int32("root id");
    graph_.headerId = Int32("header id");
    const std::int32_t major = Int32("major version");
    const std::int32_t minor = Int32("minor version");
    if (major != 1 || minor != 0) {
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
  }

  void ReadLibrary() {
    const std::int32_t id = Int32("library id");
    if (id <= 0) Fail("library id " + std::to_string(id) + " is not positive");
    std::string name = String("library name");
    // emplace leaves an existing entry alone and reports false, which is how a repeated id is
    // noticed.
    if (!graph_.libraries.emplace(id, std::move(name)).second) {
      Fail("library id " + std::to_string(id) + " is declared twice");
    }
  }

  // Requires the library record to come earlier in the stream than the class or type that names
  // it; unlike object references, these are not resolved later.
  std::int32_t LibraryReference() {
    const std::int32_t id = Int32("library id");
    if (graph_.libraries.count(id) == 0) Fail("library " + std::to_string(id) + " is not declared");
    return id;
  }

  PrimitiveType ReadPrimitiveType() {
    const std::uint8_t code = Byte("primitive type");
    const auto type = static_cast<PrimitiveType>(code);
    if (code == 0 || code == 4 || code > 18) Fail("invalid primitive type " + std::to_string(code));
    // ReadPrimitive takes whatever is neither fixed-size nor Decimal for a char, so these two must
    // be stopped before they reach it.
    if (type == PrimitiveType::Null || type == PrimitiveType::String) {
      Fail("primitive type " + std::to_string(code) + " is not allowed here");
    }
    return type;
  }

  BinaryType ReadBinaryType() {
    const std::uint8_t code = Byte("binary type");
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      Fail("invalid binary type " + std::to_string(code));
    }
    return static_cast<BinaryType>(code);
  }

  // What follows a binary type depends on that type. The types under default have no extra bytes,
  // so reading anything for them would shift the rest of the stream.
  void ReadAdditionalInfo(MemberType& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        type.primitive = ReadPrimitiveType();
        break;
      case BinaryType::SystemClass:
        type.className = String("class name");
        break;
      case BinaryType::Class:
        type.className = String("class name");
        type.libraryId = LibraryReference();
        break;
      default:
        break;
    }
  }

  Value ReadPrimitive(PrimitiveType type) {
    // The meaning of `bits` depends on the type: the raw little-endian bytes for fixed-size types,
    // an index into Graph::decimals for Decimal, and a code point for a char.
    Value value{Value::Kind::Primitive, type, 0};
    if (const std::size_t size = PrimitiveSize(type); size > 0) {
      Need(size, "primitive value");
      value.bits = LoadLittleEndian(pos_, size);
      pos_ += size;
      return value;
    }
    if (type == PrimitiveType::Decimal) {
      value.bits = graph_.decimals.size();
      graph_.decimals.push_back(String("decimal value"));
      return value;
    }
    value.bits = ReadUtf8Char();
    return value;
  }

  std::uint32_t ReadUtf8Char() {
    const std::uint8_t lead = Byte("char value");
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // A lead of 0xF8 or more ends up with two extra bytes in the chain above, so it needs its own
    // test. Leads from 0x80 to 0xBF are continuation bytes and yield -1.
    if (extra < 0 || lead >= 0xF8) Fail("invalid UTF-8 in a char value");
    // The mask keeps the payload bits of the lead. For E2 82 AC, extra is 2 and the mask 0x0F,
    // leaving 2; the next bytes make it 0x82 and then 0x20AC.
    std::uint32_t code = lead & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
      const std::uint8_t next = Byte("char value");
      if ((next & 0xC0) != 0x80) Fail("invalid UTF-8 in a char value");
      code = (code << 6) | (next & 0x3Fu);
    }
    return code;
  }

  // `data` depends on the kind: an index into strings or arrays, and for a class either its first
  // slot in memberValues or, when the layout has a rawSize, a byte offset into the source.
  // `layout` counts for classes only; the others pass 0.
  std::uint32_t AddObject(std::int32_t id, Object::Kind kind, std::uint32_t layout,
                          std::size_t data) {
    graph_.objects.push_back({id, kind, layout, static_cast<std::uint32_t>(data)});
    return static_cast<std::uint32_t>(graph_.objects.size() - 1);
  }

  // Reads one of the records that make an object and returns its id, or 0 if `code` is
  // not such a record.
  std::int32_t ReadReferenceable(std::uint8_t code) {
    switch (static_cast<RecordType>(code)) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ReadClass(static_cast<RecordType>(code));
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return ReadArray(static_cast<RecordType>(code));
      case RecordType::BinaryObjectString: {
        const std::int32_t id = ObjectId("string object id");
        graph_.strings.push_back(String("string value"));
        AddObject(id, Object::Kind::String, 0, graph_.strings.size() - 1);
        return id;
      }
      default:
        return 0;
    }
  }

  std::uint32_t LayoutOfMetadata(std::int32_t metadataId) {
    // Runs of objects of one class are common in such streams, so the last lookup is remembered.
    // The test for 0 is needed because lastMetadataId_ starts at 0, and an id of 0 would otherwise
    // match before anything was cached.
    if (metadataId != lastMetadataId_ || metadataId == 0) {
      auto found = metadata_.find(metadataId);
      if (found == metadata_.end()) {
        Fail("ClassWithId refers to class metadata " + std::to_string(metadataId) +
             " that was not read before");
      }
      lastMetadataId_ = metadataId;
      lastLayout_ = found->second;
    }
    return lastLayout_;
  }

  std::uint32_t ReadLayout(RecordType type, std::int32_t objectId) {
    const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                       type == RecordType::ClassWithMembersAndTypes;
    const bool system = type == RecordType::SystemClassWithMembersAndTypes ||
                        type == RecordType::SystemClassWithMembers;
    ClassLayout layout;
    layout.name = String("class name");
    const std::int32_t count = Count("member count");
    // Each member takes at least a one-byte name and a value of one byte or more.
    if (std::int64_t{count} * 2 > static_cast<std::int64_t>(Left())) {
      Fail("truncated input: class '" + Printable(layout.name) + "' declares " +
           std::to_string(count) + " members, more than the bytes left");
    }
    layout.memberNames.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) layout.memberNames.push_back(String("member name"));
    layout.memberTypes.resize(static_cast<std::size_t>(count));
    if (typed) {
      // The stream holds the binary types of all members first and their additional info
      // afterwards, so these two loops cannot be merged.
      for (auto& member : layout.memberTypes) member.binaryType = ReadBinaryType();
      for (auto& member : layout.memberTypes) ReadAdditionalInfo(member);
    }
    if (!system) layout.libraryId = LibraryReference();

    // Works out whether the members form one block of fixed size. Sizes 4, 1 and 8 give the
    // offsets 0, 4 and 5 and a rawSize of 13. A single string, object or variable-length primitive
    // stops the loop early, and the offsets gathered so far are dropped.
    std::uint32_t offset = 0;
    for (const auto& member : layout.memberTypes) {
      const std::size_t size =
          member.binaryType == BinaryType::Primitive ? PrimitiveSize(member.primitive) : 0;
      if (size == 0) break;
      layout.rawOffsets.push_back(offset);
      offset += static_cast<std::uint32_t>(size);
    }
    if (layout.rawOffsets.size() == layout.memberTypes.size()) {
      layout.rawSize = offset;
    } else {
      layout.rawOffsets.clear();
    }
    graph_.classes.push_back(std::move(layout));
    const auto index = static_cast<std::uint32_t>(graph_.classes.size() - 1);
    // Keyed by the id of the object that carried the layout, because that is what a later
    // ClassWithId record names as its metadata id.
    metadata_[objectId] = index;
    return index;
  }

  std::int32_t ReadClass(RecordType type) {
    const std::int32_t id = ObjectId("object id");
    const std::uint32_t layout = type == RecordType::ClassWithId
                                     ? LayoutOfMetadata(Int32("metadata id"))
                                     : ReadLayout(type, id);
    if (const std::size_t rawSize = graph_.classes[layout].rawSize; rawSize > 0) {
      // Fixed-size primitives only: keep the bytes, no slot of their own.
      Need(std::uint64_t{pendingSlots_} + rawSize, "member values");
      AddObject(id, Object::Kind::Class, layout, Offset());
      pos_ += rawSize;
      return id;
    }
    const std::size_t first = graph_.memberValues.size();
    // Added before its members are read, so an object precedes the objects nested in it in
    // Graph::objects.
    AddObject(id, Object::Kind::Class, layout, first);
    const std::size_t count = graph_.classes[layout].memberTypes.size();
    if (count == 0) return id;
    // Every slot still to be filled needs at least one byte, so reserved slots stay below the
    // input's size however deeply objects nest.
    if (pendingSlots_ + count > Left()) {
      Fail("truncated input: object " + std::to_string(id) + " has more members than bytes left");
    }
    // The slots are reserved together so that they stay contiguous; nested objects put theirs
    // behind them.
    graph_.memberValues.resize(first + count);
    pendingSlots_ += count;
    frames_.push_back(
        {false, layout, static_cast<std::uint32_t>(first), 0, static_cast<std::int64_t>(count)});
    return id;
  }

  std::int32_t ReadArray(RecordType type) {
    const std::int32_t id = ObjectId("array object id");
    ArrayData array;
    if (type == RecordType::BinaryArray) {
      const std::uint8_t kind = Byte("array kind");
      if (kind > static_cast<std::uint8_t>(ArrayKind::RectangularOffset)) {
        Fail("invalid array kind " + std::to_string(kind));
      }
      array.kind = static_cast<ArrayKind>(kind);
      const std::int32_t rank = Count("array rank");
      if (rank == 0) Fail("array of rank 0");
      // Comes before the loop so that a huge rank fails here and does not grow the list of
      // lengths.
      Need(std::uint64_t{4} * static_cast<std::uint64_t>(rank), "array lengths");
      for (std::int32_t i = 0; i < rank; ++i) array.lengths.push_back(Count("array length"));
      // Relies on the order of ArrayKind: the kinds from SingleOffset on carry one lower bound for
      // each dimension.
      if (array.kind >= ArrayKind::SingleOffset) {
        for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(Int32("lower bound"));
      }
      array.itemType.binaryType = ReadBinaryType();
      ReadAdditionalInfo(array.itemType);
    } else {
      array.lengths.push_back(Count("array length"));
      if (type == RecordType::ArraySinglePrimitive) {
        array.itemType = MemberType::Primitive(ReadPrimitiveType());
      } else {
        array.itemType.binaryType =
            type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
      }
    }
    array.size = 1;
    for (std::int32_t length : array.lengths) {
      // Dividing the limit avoids overflowing the product. For 5000 by 5000 under the default
      // limit of 16777216, the second step compares 5000 with 3355 and fails. A length of 0 skips
      // the division and makes the size 0.
      if (length != 0 && array.size > options_.maxArrayLength / length) {
        Fail("array " + std::to_string(id) + " is longer than " +
             std::to_string(options_.maxArrayLength) + " items");
      }
      array.size *= length;
    }
    // Size and item kind are taken out first because the move below empties `array`.
    const std::int64_t size = array.size;
    const bool primitive = array.itemType.binaryType == BinaryType::Primitive;
    graph_.arrays.push_back(std::move(array));
    const std::size_t index = graph_.arrays.size() - 1;
    AddObject(id, Object::Kind::Array, 0, index);
    if (size == 0) return id;
    if (primitive) {
      // Primitives cannot nest, so they are read on the spot. The reference into graph_.arrays
      // stays valid because ReadPrimitive adds to no table but decimals.
      ReadPrimitiveItems(graph_.arrays[index], size);
    } else {
      frames_.push_back({true, 0, static_cast<std::uint32_t>(index), 0, size});
    }
    return id;
  }

  void ReadPrimitiveItems(ArrayData& array, std::int64_t size) {
    const PrimitiveType type = array.itemType.primitive;
    // Variable-length primitives are counted at their minimum of one byte. With 10 bytes left,
    // items of 4 bytes may number 2 at most, which bounds the reserve below.
    const std::size_t smallest = PrimitiveSize(type) == 0 ? 1 : PrimitiveSize(type);
    if (size > static_cast<std::int64_t>(Left() / smallest)) {
      Fail("truncated input: array of " + std::to_string(size) + " primitives");
    }
    array.items.reserve(static_cast<std::size_t>(size));
    for (std::int64_t i = 0; i < size; ++i) array.items.emplace_back(i, ReadPrimitive(type));
  }

  // Reads the value of one member or array slot; returns how many slots it covers (a run of
  // nulls covers several).
  std::int64_t ReadSlot(BinaryType type, PrimitiveType primitive, bool inArray, Value& out) {
    // A slot declared primitive holds the bare value with no record code in front, so this has to
    // be decided before a code is read.
    if (type == BinaryType::Primitive) {
      out = ReadPrimitive(primitive);
      return 1;
    }
    for (;;) {
      const std::uint8_t code = Byte("record type");
      switch (static_cast<RecordType>(code)) {
        case RecordType::ObjectNull:
          out = {};
          return 1;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!inArray) Fail("a run of nulls outside an array");
          const std::int64_t run = code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)
                                       ? Count("null count")
                                       : Byte("null count");
          if (run == 0) Fail("a run of zero nulls");
          out = {};
          return run;
        }
        case RecordType::MemberReference:
          out = Value::Reference(ObjectId("referenced id"));
          return 1;
        case RecordType::BinaryLibrary:
          ReadLibrary();
          // A library record fills no slot; the loop goes on to the record that does.
          continue;
        case RecordType::MemberPrimitiveTyped:
          if (type != BinaryType::Object) Fail("a typed primitive where no object is declared");
          out = ReadPrimitive(ReadPrimitiveType());
          return 1;
        default:
          // A nested object is stored as a reference to its id, just like a MemberReference. Its
          // own slots may still be unread here, waiting in the frame it has pushed.
          if (const std::int32_t id = ReadReferenceable(code); id != 0) {
            out = Value::Reference(id);
            return 1;
          }
          Fail(RecordName(code) + " cannot stand for a member value");
      }
    }
  }

  void FillNextSlot() {
    const std::size_t top = frames_.size() - 1;
    // A copy, because ReadSlot may push frames and move the vector. Only the index `top` stays
    // good, and progress is written back through it.
    const Frame frame = frames_[top];
    if (frame.next == frame.count) {
      frames_.pop_back();
      return;
    }
    if (frame.isArray && ReadReferenceRun(frames_[top])) return;
    // Copied out: reading the slot may add layouts, arrays and frames.
    const MemberType& declared = frame.isArray
                                     ? graph_.arrays[frame.target].itemType
                                     : graph_.classes[frame.layout].memberTypes[frame.next];
    const BinaryType type = declared.binaryType;
    const PrimitiveType primitive = declared.primitive;
    // The slot's bytes start here, so it no longer counts against what is left.
    if (!frame.isArray) --pendingSlots_;
    Value value;
    const std::int64_t covered = ReadSlot(type, primitive, frame.isArray, value);
    if (!frame.isArray) {
      graph_.memberValues[frame.target + static_cast<std::size_t>(frame.next)] = value;
    } else {
      if (covered > frame.count - frame.next) {
        Fail("a run of " + std::to_string(covered) + " nulls overruns the array (" +
             std::to_string(frame.count - frame.next) + " slots left)");
      }
      // Nulls are left out, so items is a sparse list of index and value in ascending order, and a
      // long run of nulls takes no memory.
      if (value.kind != Value::Kind::Null) {
        graph_.arrays[frame.target].items.emplace_back(frame.next, value);
      }
    }
    frames_[top].next += covered;
  }

  // Arrays of objects are mostly consecutive references: read them in one go. Returns
  // whether any slot was filled.
  bool ReadReferenceRun(Frame& frame) {
    const auto reference = static_cast<std::uint8_t>(RecordType::MemberReference);
    auto& items = graph_.arrays[frame.target].items;
    const std::int64_t start = frame.next;
    // Counted first so the items grow once, by no more than the stream holds.
    std::int64_t run = 0;
    // A reference takes 5 bytes, the code and a four-byte id. The size test covers the whole next
    // record before its code is looked at: with 12 bytes left, two records can count.
    while (run < frame.count - frame.next && Left() >= 5 * (static_cast<std::size_t>(run) + 1) &&
           pos_[5 * run] == reference) {
      ++run;
    }
    items.reserve(items.size() + static_cast<std::size_t>(run));
    while (frame.next < start + run) {
      const auto id = static_cast<std::int32_t>(LoadLittleEndian<4>(pos_ + 1));
      if (id == 0) break;  // left to the general path, which reports it
      items.emplace_back(frame.next++, Value::Reference(id));
      pos_ += 5;
    }
    // False means the next record is something else or has a zero id, and FillNextSlot then reads
    // it through ReadSlot.
    return frame.next != start;
  }

  // Member slots and array items are the two places that hold references; objects kept as raw
  // bytes consist of primitives and need no check.
  void CheckReferences() const {
    auto check = [this](const Value& value) {
      if (value.kind == Value::Kind::Reference && graph_.Find(value.ReferencedId()) == nullptr) {
        throw FormatError("reference to object " + std::to_string(value.ReferencedId()) +
                          ", which is not in the stream");
      }
    };
    for (const Value& value : graph_.memberValues) check(value);
    for (const ArrayData& array : graph_.arrays) {
      for (const auto& item : array.items) check(item.second);
    }
  }

  const std::uint8_t* begin_;
  // Stays between begin_ and end_, as it is advanced only over bytes already checked against the
  // end.
  const std::uint8_t* pos_;
  const std::uint8_t* end_;
  ReadOptions options_;
  Graph graph_;
  std::vector<Frame> frames_;
  // Class slots reserved in open frames whose bytes have not been reached. Array slots are not
  // counted, since one short null run can cover many of them.
  std::size_t pendingSlots_ = 0;
  std::unordered_map<std::int32_t, std::uint32_t> metadata_;
  // 0 means that nothing is cached yet.
  std::int32_t lastMetadataId_ = 0;
  std::uint32_t lastLayout_ = 0;
};

}  // namespace

Graph Read(std::string_view bytes, const ReadOptions& options) {
  // Object and slot indexes are 32-bit.
  if (bytes.size() > UINT32_MAX) throw FormatError("stream of more than 4 GiB");
  return Parser(bytes, options).Run();
}

}  // namespace nrbf
