#include "Scripts/save/OutfitDirectReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Scripts/save/Nrbf.h"
#include "Scripts/save/NrbfReader.h"
#include "Scripts/save/OutfitListNames.h"

namespace save {
namespace {

using nrbf::RecordType;

// A ClassWithId record: type, object id, metadata id, then the fifteen values.
constexpr std::size_t kOutfitValuesSize = 4 * kOutfitFieldCount;
constexpr std::size_t kLaterOutfitSize = 9 + kOutfitValuesSize;

std::int32_t LoadInt32(const std::uint8_t* at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(nrbf::LoadLittleEndian<4>(at)));
}

// The fixed parts of the records, as the writer lays them out. Names are below 128 bytes, so
// each length prefix is one byte.
class Expected {
 public:
  Expected& Byte(std::uint8_t value) {
    bytes_ += static_cast<char>(value);
    return *this;
  }
  Expected& Int32(std::int32_t value) {
    for (int i = 0; i < 4; ++i)
      Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
  }
  Expected& String(std::string_view text) {
    Byte(static_cast<std::uint8_t>(text.size()));
    bytes_ += text;
    return *this;
  }
  std::string_view Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

constexpr auto kPrimitive = static_cast<std::uint8_t>(nrbf::BinaryType::Primitive);
constexpr auto kClass = static_cast<std::uint8_t>(nrbf::BinaryType::Class);
constexpr auto kInt32 = static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32);

// The list's member count, names, binary types and _items' class name; its library id follows.
std::string_view ListMembers() {
  static const Expected bytes = [] {
    Expected e;
    e.Int32(static_cast<std::int32_t>(kListMemberNames.size()));
    for (std::string_view name : kListMemberNames) e.String(name);
    e.Byte(kClass).Byte(kPrimitive).Byte(kPrimitive).String(kOutfitArrayClass);
    return e;
  }();
  return bytes.Bytes();
}

// After the list's library id: _size and _version are Int32s.
std::string_view ListMemberTail() {
  static const Expected bytes = Expected().Byte(kInt32).Byte(kInt32);
  return bytes.Bytes();
}

// The array's kind and rank; its length follows.
std::string_view ArrayShape() {
  static const Expected bytes =
      Expected().Byte(static_cast<std::uint8_t>(nrbf::ArrayKind::Single)).Int32(1);
  return bytes.Bytes();
}

// The array's item type after its length; the library id follows.
std::string_view ArrayItemType() {
  static const Expected bytes = Expected().Byte(kClass).String(kOutfitClass);
  return bytes.Bytes();
}

// The outfit's class name, member count, names and types; the library id follows.
std::string_view OutfitDescription() {
  static const Expected bytes = [] {
    Expected e;
    e.String(kOutfitClass).Int32(static_cast<std::int32_t>(kOutfitFieldCount));
    for (std::string_view name : kOutfitFieldNames) e.String(name);
    for (std::size_t i = 0; i < kOutfitFieldCount; ++i) e.Byte(kPrimitive);
    for (std::size_t i = 0; i < kOutfitFieldCount; ++i) e.Byte(kInt32);
    return e;
  }();
  return bytes.Bytes();
}

// Copies one outfit's values from the stream.
void StoreOutfit(OutfitData& outfit, const std::uint8_t* values) {
  if constexpr (std::endian::native == std::endian::little &&
                sizeof(OutfitData) == kOutfitValuesSize &&
                std::is_trivially_copyable_v<OutfitData>) {
    // The fields are ints in the stream's order. Between 33 and 64 bytes, two overlapping
    // fixed copies become a few register moves; one of 60 bytes becomes a slow block move.
    auto* to = reinterpret_cast<unsigned char*>(&outfit);
    if constexpr (kOutfitValuesSize > 32 && kOutfitValuesSize <= 64) {
      std::memcpy(to, values, 32);
      std::memcpy(to + kOutfitValuesSize - 32, values + kOutfitValuesSize - 32, 32);
    } else {
      std::memcpy(to, values, kOutfitValuesSize);
    }
  } else {
    for (std::size_t f = 0; f < kOutfitFieldCount; ++f) {
      outfit.*kOutfitFields[f] = LoadInt32(values + 4 * f);
    }
  }
}

// Reads forward through the bytes; each step returns false as soon as they differ from the
// usual layout, leaving the stream to the graph reader.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes)
      : pos_(reinterpret_cast<const std::uint8_t*>(bytes.data())), end_(pos_ + bytes.size()) {}

  std::size_t Left() const { return static_cast<std::size_t>(end_ - pos_); }
  const std::uint8_t* At() const { return pos_; }

  // The next `size` bytes, or null if fewer are left.
  const std::uint8_t* Take(std::size_t size) {
    if (Left() < size) return nullptr;
    const std::uint8_t* at = pos_;
    pos_ += size;
    return at;
  }
  bool Byte(std::uint8_t& out) {
    const std::uint8_t* at = Take(1);
    if (at != nullptr) out = *at;
    return at != nullptr;
  }
  bool Record(RecordType type) {
    std::uint8_t code = 0;
    return Byte(code) && code == static_cast<std::uint8_t>(type);
  }
  bool Int32(std::int32_t& out) {
    const std::uint8_t* at = Take(4);
    if (at != nullptr) out = LoadInt32(at);
    return at != nullptr;
  }
  // An Int32 that must equal `expected`.
  bool Int32Is(std::int64_t expected) {
    std::int32_t value = 0;
    return Int32(value) && value == expected;
  }
  bool Matches(std::string_view expected) {
    const std::uint8_t* at = Take(expected.size());
    return at != nullptr && std::memcmp(at, expected.data(), expected.size()) == 0;
  }
  // A length-prefixed string, its length in 7-bit groups as the graph reader takes them.
  bool String(std::string_view& out) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t group = 0;
      if (!Byte(group) || (shift == 28 && group > 0x07)) return false;
      length |= std::uint32_t{group & 0x7Fu} << shift;
      if ((group & 0x80) == 0) break;
    }
    const std::uint8_t* text = Take(length);
    if (text != nullptr) out = {reinterpret_cast<const char*>(text), length};
    return text != nullptr;
  }

 private:
  const std::uint8_t* pos_;
  const std::uint8_t* end_;
};

// Checks the ClassWithId records of outfits 1, 2, ... `later`, laid out one after another at
// `records`.
bool LaterOutfitsValid(const std::uint8_t* records, std::size_t later, std::int32_t firstId) {
  constexpr auto kClassWithId = static_cast<std::uint8_t>(RecordType::ClassWithId);
  for (std::size_t k = 1; k <= later; ++k) {
    const std::uint8_t* record = records + (k - 1) * kLaterOutfitSize;
    if (record[0] != kClassWithId ||
        LoadInt32(record + 1) != std::int64_t{firstId} + static_cast<std::int64_t>(k) ||
        LoadInt32(record + 5) != firstId) {
      return false;
    }
  }
  return true;
}

bool IsListOf(std::string_view listName, std::string_view library) {
  return listName.size() == kListPrefix.size() + library.size() + kListSuffix.size() &&
         listName.starts_with(kListPrefix) && listName.ends_with(kListSuffix) &&
         listName.substr(kListPrefix.size(), library.size()) == library;
}

// Counts the slot references, which must name consecutive ids from the first, and checks that
// null records fill the remaining slots exactly.
bool ReadSlots(Cursor& in, std::int32_t length, std::int32_t& firstId, std::int64_t& count) {
  constexpr auto kReference = static_cast<std::uint8_t>(RecordType::MemberReference);
  count = 0;
  while (count < length && in.Left() >= 5 && *in.At() == kReference) {
    const std::int32_t id = LoadInt32(in.Take(5) + 1);
    if (count == 0) firstId = id;
    if (id != std::int64_t{firstId} + count) return false;
    ++count;
  }
  for (std::int64_t filled = count; filled < length;) {
    std::uint8_t code = 0;
    if (!in.Byte(code)) return false;
    std::int64_t run = 0;
    if (code == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
      run = 1;
    } else if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
      std::uint8_t small = 0;
      if (!in.Byte(small)) return false;
      run = small;
    } else if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
      std::int32_t large = 0;
      if (!in.Int32(large)) return false;
      run = large;
    } else {
      return false;
    }
    if (run <= 0 || run > length - filled) return false;
    filled += run;
  }
  return true;
}

}  // namespace

void UsualOutfitRecords::Copy(std::size_t begin, std::size_t count, OutfitData* out) const {
  for (std::size_t k = begin; k < begin + count; ++k, ++out) {
    StoreOutfit(*out, k == 0 ? first : later + (k - 1) * kLaterOutfitSize + 9);
  }
}

std::optional<UsualOutfitRecords> FindUsualOutfitRecords(std::string_view bytes) {
  if (bytes.size() > UINT32_MAX) return std::nullopt;  // the graph reader's limit
  Cursor in(bytes);

  std::int32_t rootId = 0;
  std::int32_t headerId = 0;
  if (!in.Record(RecordType::SerializedStreamHeader) || !in.Int32(rootId) || rootId == 0 ||
      !in.Int32(headerId) || !in.Int32Is(1) || !in.Int32Is(0)) {
    return std::nullopt;
  }

  std::int32_t libraryId = 0;
  std::string_view library;
  if (!in.Record(RecordType::BinaryLibrary) || !in.Int32(libraryId) || libraryId <= 0 ||
      !in.String(library)) {
    return std::nullopt;
  }

  // The root is the list, a system class whose name holds the library's name.
  std::string_view listName;
  std::int32_t itemsId = 0;
  std::int32_t size = 0;
  std::int32_t version = 0;
  if (!in.Record(RecordType::SystemClassWithMembersAndTypes) || !in.Int32Is(rootId) ||
      !in.String(listName) || !IsListOf(listName, library) || !in.Matches(ListMembers()) ||
      !in.Int32Is(libraryId) || !in.Matches(ListMemberTail()) ||
      !in.Record(RecordType::MemberReference) || !in.Int32(itemsId) || itemsId == 0 ||
      itemsId == rootId || !in.Int32(size) || size < 0 || !in.Int32(version)) {
    return std::nullopt;
  }

  std::int32_t length = 0;
  if (!in.Record(RecordType::BinaryArray) || !in.Int32Is(itemsId) || !in.Matches(ArrayShape()) ||
      !in.Int32(length) || length < size || length > nrbf::ReadOptions{}.maxArrayLength ||
      !in.Matches(ArrayItemType()) || !in.Int32Is(libraryId)) {
    return std::nullopt;
  }

  std::int32_t firstId = 0;
  std::int64_t count = 0;
  if (!ReadSlots(in, length, firstId, count) || count < size) return std::nullopt;
  // Object ids are distinct and not 0: the outfits' run must leave out 0, the list and the array.
  const std::int64_t lastId = std::int64_t{firstId} + count - 1;
  auto inOutfitIds = [&](std::int64_t id) { return count > 0 && firstId <= id && id <= lastId; };
  if (inOutfitIds(0) || inOutfitIds(rootId) || inOutfitIds(itemsId)) return std::nullopt;
  // Every outfit takes at least a later record's bytes, so the list is no larger than the input.
  if (static_cast<std::uint64_t>(count) * kLaterOutfitSize > in.Left()) return std::nullopt;

  UsualOutfitRecords records;
  records.size = static_cast<std::size_t>(size);
  if (count > 0) {
    if (!in.Record(RecordType::ClassWithMembersAndTypes) || !in.Int32Is(firstId) ||
        !in.Matches(OutfitDescription()) || !in.Int32Is(libraryId) ||
        (records.first = in.Take(kOutfitValuesSize)) == nullptr) {
      return std::nullopt;
    }
    // Outfits past _size are checked like the rest but are not part of the list.
    const auto later = static_cast<std::size_t>(count - 1);
    records.later = in.Take(later * kLaterOutfitSize);
    if (records.later == nullptr || !LaterOutfitsValid(records.later, later, firstId)) {
      return std::nullopt;
    }
  }
  if (!in.Record(RecordType::MessageEnd)) return std::nullopt;
  records.trailingBytes = in.Left();
  return records;
}

std::optional<DecodeResult> DecodeUsualOutfitLayout(std::string_view bytes) {
  const auto records = FindUsualOutfitRecords(bytes);
  if (!records) return std::nullopt;
  DecodeResult result;
  result.outfits.resize(records->size);
  records->Copy(0, records->size, result.outfits.data());
  result.trailingBytes = records->trailingBytes;
  result.ok = true;
  return result;
}

}  // namespace save
