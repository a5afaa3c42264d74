/*
 * Encodes a list of outfits as a .NET binary stream and decodes such a stream back into outfits.
 * Encoding writes the head first (list, array length and slot references), then one record per
 * outfit, then the end mark. The outfit total must therefore be known at the start, and the parts
 * given later must add up to it. The encoders share the head, the record layout and one id
 * numbering, and differ in whether they return a string or hand pieces to a sink. Decoding tries
 * the fixed layout first and falls back to an object graph, whose findings OutfitReader checks.
 */
#include "Scripts/save/OutfitFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "Scripts/save/NrbfReader.h"
#include "Scripts/save/NrbfWriter.h"
#include "Scripts/save/OutfitDirectReader.h"
#include "Scripts/save/OutfitListNames.h"

namespace save {
namespace {

// Joined to the simple library name to form the full name, which goes both into the library record
// and, through ListLayout, into the list's class name.
constexpr std::string_view kVersionPart = ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Ids as a .NET formatter numbers them: one counter for objects and libraries, in the order
// they are first reached.
constexpr std::int32_t kListId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kArrayId = 3;
// This has to stay the highest of the four ids, because outfits take every id from here upward,
// one per position.
constexpr std::int32_t kFirstOutfitId = 4;

// Used in both directions: EncodeHead writes this layout, and OutfitReader compares a file's
// layout with it. A change here alters what is written and what is accepted.
nrbf::ClassLayout ListLayout(const std::string& libraryName) {
  nrbf::ClassLayout layout;
  layout.name = std::string(kListPrefix) + libraryName + std::string(kListSuffix);
  layout.memberNames.assign(kListMemberNames.begin(), kListMemberNames.end());
  layout.memberTypes = {
      nrbf::MemberType::Class(std::string(kOutfitArrayClass), kLibraryId),
      nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
      nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
  };
  return layout;
}

// The types only need a count because every outfit field is an Int32; the names supply the order
// in which the values must follow.
nrbf::ClassLayout OutfitLayout() {
  nrbf::ClassLayout layout;
  layout.name = kOutfitClass;
  layout.libraryId = kLibraryId;
  layout.memberNames.assign(kOutfitFieldNames.begin(), kOutfitFieldNames.end());
  layout.memberTypes.assign(kOutfitFieldCount,
                            nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32));
  return layout;
}

// Doubles from 4 until the count fits: 5 outfits give 8 slots, 9 give 16, and none give 0. The
// doubling runs in 64 bits because a count above 2^30 reaches 2^31, which is then cut to
// INT32_MAX.
std::int32_t GrownCapacity(std::size_t count) {
  if (count == 0) return 0;
  std::int64_t capacity = 4;
  while (capacity < static_cast<std::int64_t>(count)) capacity *= 2;
  return static_cast<std::int32_t>(std::min<std::int64_t>(capacity, INT32_MAX));
}

// Never returns, so code after a failed check can rely on the condition it tested.
// DecodeOutfitsThroughGraph catches the exception and turns its text into the result's error.
[[noreturn]] void Reject(const std::string& why) {
  throw nrbf::FormatError(why);
}

bool HasMembers(const nrbf::ClassLayout& layout, const nrbf::ClassLayout& expected,
                const nrbf::Graph& graph, const std::string& library) {
  // Compares number and order as well as spelling, which is why Read can then fetch the members by
  // fixed index.
  if (layout.memberNames != expected.memberNames) return false;
  for (std::size_t i = 0; i < layout.memberTypes.size(); ++i) {
    const auto& actual = layout.memberTypes[i];
    const auto& wanted = expected.memberTypes[i];
    if (actual.binaryType != wanted.binaryType || actual.primitive != wanted.primitive ||
        actual.className != wanted.className) {
      return false;
    }
    // Library ids are only meaningful within one stream. A file may number its library 7 where the
    // expected layout says 2, so the names behind the ids are compared instead.
    if (actual.binaryType == nrbf::BinaryType::Class &&
        *graph.LibraryName(actual.libraryId) != library) {
      return false;
    }
  }
  return true;
}

// For error messages only. The length is tested after a name is added, so the text can pass 200
// characters by one name before it is cut.
std::string MemberList(const nrbf::ClassLayout& layout) {
  std::string list;
  for (const auto& name : layout.memberNames) {
    list += (list.empty() ? "" : ", ") + nrbf::Printable(name, 40);
    if (list.size() > 200) return list + ", ...";
  }
  return list;
}

class OutfitReader {
 public:
  explicit OutfitReader(const nrbf::Graph& graph) : graph_(graph) {}

  std::vector<OutfitData> Read() {
    const nrbf::Object& root = *graph_.Find(graph_.rootId);
    if (root.kind != nrbf::Object::Kind::Class) Reject("the root object is not a list");
    const nrbf::ClassLayout& list = graph_.LayoutOf(root);
    const std::string_view name = list.name;
    // The size test is needed besides the prefix and suffix tests: in a short name the two could
    // overlap, and the subtraction that cuts out the library name below would wrap around.
    if (list.libraryId != nrbf::kSystemLibrary || !name.starts_with(kListPrefix) ||
        !name.ends_with(kListSuffix) || name.size() < kListPrefix.size() + kListSuffix.size()) {
      Reject("the root object is a '" + nrbf::Printable(list.name) + "', not a list of " +
             std::string(kOutfitClass));
    }
    // Must be set before the checks that follow, since the list's members, the array and each
    // outfit layout are all held against this name.
    library_ = std::string(
        name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - kListSuffix.size()));
    if (!HasMembers(list, ListLayout(library_), graph_, library_)) {
      Reject("the list's members (" + MemberList(list) +
             ") are not _items: Liora+OutfitData[], _size: Int32, _version: Int32");
    }
    // Index 0 is _items and index 1 is _size, as the member check has just established. _version
    // is not read, as it has no bearing on the outfits.
    const nrbf::Value itemsMember = graph_.Member(root, 0);
    const std::int32_t size = graph_.Member(root, 1).AsInt32();
    if (size < 0) Reject("the list's _size is negative (" + std::to_string(size) + ")");
    if (itemsMember.kind != nrbf::Value::Kind::Reference) Reject("the list's _items is null");
    const nrbf::ArrayData& items = ItemsArray(*graph_.Find(itemsMember.ReferencedId()));
    if (size > items.size) {
      Reject("the list's _size " + std::to_string(size) + " is larger than its _items array (" +
             std::to_string(items.size) + " slots)");
    }
    // Slots are stored by ascending index, so the first _size ones are all present exactly
    // when the last of them holds index _size - 1.
    const auto count = static_cast<std::size_t>(size);
    // With _size 3 and stored slots 0, 2 and 3, the entry at place 2 has index 3 rather than 2, so
    // slot 1 is null and the list is refused. Slots from _size onward are spare and may be null.
    if (count > 0 && (items.items.size() < count ||
                      items.items[count - 1].first != static_cast<std::int64_t>(count - 1))) {
      Reject("the list holds a null outfit");
    }
    std::vector<OutfitData> outfits;
    outfits.reserve(count);
    // Each slot is read on its own, so two slots referring to the same object yield two equal
    // outfits.
    for (std::size_t k = 0; k < count; ++k) ReadOutfit(items.items[k].second, k, outfits);
    return outfits;
  }

 private:
  const nrbf::ArrayData& ItemsArray(const nrbf::Object& object) {
    if (object.kind != nrbf::Object::Kind::Array) Reject("the list's _items is not an array");
    const nrbf::ArrayData& array = graph_.ArrayOf(object);
    const auto& type = array.itemType;
    if (array.kind != nrbf::ArrayKind::Single || array.lengths.size() != 1 ||
        type.binaryType != nrbf::BinaryType::Class || type.className != kOutfitClass ||
        *graph_.LibraryName(type.libraryId) != library_) {
      Reject("the list's _items is not a single-dimension array of " + std::string(kOutfitClass) +
             " from " + nrbf::Printable(library_));
    }
    return array;
  }

  // Appends the outfit that `slot` refers to.
  void ReadOutfit(const nrbf::Value& slot, std::size_t position, std::vector<OutfitData>& outfits) {
    // A slot that is not a reference gives null here and is rejected together with references to
    // anything other than a class object.
    const nrbf::Object* object =
        slot.kind == nrbf::Value::Kind::Reference ? graph_.Find(slot.ReferencedId()) : nullptr;
    if (object == nullptr || object->kind != nrbf::Object::Kind::Class) {
      Reject("item " + std::to_string(position) + " of the list is not an outfit");
    }
    const MemberPlaces& places = PlacesOf(object->layout);
    OutfitData& outfit = outfits.emplace_back();
    // A raw layout leaves the values as stream bytes, so they are loaded by offset; otherwise they
    // are fetched by member index. PlacesOf makes the same distinction when it fills the places.
    if (graph_.LayoutOf(*object).IsRaw()) {
      // The values are where they were in the stream: places hold their byte offsets.
      const std::uint8_t* values = graph_.RawMembers(*object);
      for (std::size_t f = 0; f < kOutfitFieldCount; ++f) {
        if (places[f] == kAbsent) continue;
        outfit.*kOutfitFields[f] = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(nrbf::LoadLittleEndian<4>(values + places[f])));
      }
      return;
    }
    for (std::size_t f = 0; f < kOutfitFieldCount; ++f) {
      if (places[f] == kAbsent) continue;
      outfit.*kOutfitFields[f] =
          graph_.Member(*object, static_cast<std::size_t>(places[f])).AsInt32();
    }
  }

  // Where each of the game's fields is among a layout's members, matched by name, so a file
  // written before a field was added, or by a game that knows more fields, still reads: a field
  // the file lacks reads as 0, a member the game does not know is passed over. A place is the
  // member's index, or for a raw layout its values' byte offset.
  static constexpr int kAbsent = -1;
  using MemberPlaces = std::array<int, kOutfitFieldCount>;

  // Every outfit usually shares one layout, so the last one looked at is remembered.
  const MemberPlaces& PlacesOf(std::uint32_t index) {
    // The remembered index is an optional that starts out empty, so layout 0 is not taken for one
    // already looked at.
    if (placesLayout_ == index) return places_;
    const nrbf::ClassLayout& layout = graph_.classes[index];
    const std::string* library = graph_.LibraryName(layout.libraryId);
    if (layout.name != kOutfitClass || library == nullptr || *library != library_) {
      Reject("a list item is a '" + nrbf::Printable(layout.name) + "', not a " +
             std::string(kOutfitClass) + " from " + nrbf::Printable(library_));
    }
    // The array is reused between layouts. Without the reset, a field missing from this layout
    // would keep its place from the previous one, and the test for repeated members would fire
    // wrongly.
    places_.fill(kAbsent);
    // If a layout has an unknown member first and the game's first field second, places_[0]
    // becomes 1, or the byte offset of that second member when the layout is raw.
    for (std::size_t m = 0; m < layout.memberNames.size(); ++m) {
      const auto known =
          std::find(kOutfitFieldNames.begin(), kOutfitFieldNames.end(), layout.memberNames[m]);
      if (known == kOutfitFieldNames.end()) continue;
      int& place = places_[static_cast<std::size_t>(known - kOutfitFieldNames.begin())];
      const auto& type = layout.memberTypes[m];
      // Checked for known fields only; a member the game does not know may have any type.
      if (type.binaryType != nrbf::BinaryType::Primitive ||
          type.primitive != nrbf::PrimitiveType::Int32) {
        Reject("the outfit's member " + std::string(*known) +
               " is not an Int32 (members: " + MemberList(layout) + ")");
      }
      if (place != kAbsent) {
        Reject("the outfit's member " + std::string(*known) + " appears twice");
      }
      place = layout.IsRaw() ? static_cast<int>(layout.rawOffsets[m]) : static_cast<int>(m);
    }
    placesLayout_ = index;
    return places_;
  }

  // Held by reference, so the graph must outlive the reader.
  const nrbf::Graph& graph_;
  std::string library_;
  std::optional<std::uint32_t> placesLayout_;
  MemberPlaces places_{};
};

}  // namespace

namespace {

// Sets how many bytes gather before a sink gets them, and also how many slots or records are
// written between two chances to hand them over.
constexpr std::size_t kPieceBytes = 256 * 1024;

// Every outfit record but the first: ClassWithId (type, object id, metadata id), then the
// fifteen values. The first holds the layout the others refer to.
constexpr std::size_t kValueBytes = 4 * kOutfitFieldCount;
// With fifteen fields this is 9 + 60 = 69 bytes.
constexpr std::size_t kOutfitRecordBytes = 1 + 4 + 4 + kValueBytes;

// Built on first use and then kept, since it is the same for every stream: everything in the first
// outfit's record that comes before its values.
const std::string& FirstOutfitRecordHead() {
  static const std::string head = [] {
    nrbf::Writer writer;
    writer.ClassWithMembersAndTypes(kFirstOutfitId, OutfitLayout());
    return writer.Take();
  }();
  return head;
}

// Position 0 gets id 4 and position 10 gets id 14. The slot references in EncodeHead are numbered
// by the same rule, and the two must agree or slots would point at the wrong objects.
std::int32_t OutfitId(std::size_t position) {
  return static_cast<std::int32_t>(kFirstOutfitId + position);
}

// The outfits a stream can hold: each has an object id.
constexpr std::size_t kMostOutfits = INT32_MAX - kFirstOutfitId;

// Checks what can be checked before anything is written and writes the stream up to its
// first outfit record, calling `written` as the slots go out so the caller can pass them on.
template <typename Written>
void EncodeHead(std::size_t total, const EncodeOptions& options, nrbf::Writer& writer,
                Written&& written) {
  // Comes before the casts below: past this limit, neither the count nor the highest object id is
  // sure to fit an Int32.
  if (total > kMostOutfits) throw std::invalid_argument("too many outfits to save");
  const auto count = static_cast<std::int32_t>(total);
  const std::int32_t capacity = options.capacity.value_or(GrownCapacity(total));
  if (capacity < count) throw std::invalid_argument("capacity below the number of outfits");
  const std::string& simpleName = options.librarySimpleName;
  // The name ends up inside the list's class name, where .NET uses these characters to separate
  // the parts of an assembly name and to enclose type arguments.
  if (simpleName.empty() || simpleName.find_first_of(",=[]") != std::string::npos) {
    throw std::invalid_argument("'" + simpleName + "' cannot be a library's simple name");
  }
  const std::string library = simpleName + std::string(kVersionPart);

  // The order is part of the format: the library comes before the classes that name it, and the
  // list's three values follow its description in member order.
  writer.Header(kListId);
  writer.Library(kLibraryId, library);
  writer.ClassWithMembersAndTypes(kListId, ListLayout(library));
  writer.Reference(kArrayId);
  writer.Int32(count);
  writer.Int32(options.version.value_or(count));

  const std::int32_t length = capacity;
  writer.BinaryArray(kArrayId, nrbf::ArrayKind::Single, {&length, 1},
                     nrbf::MemberType::Class(std::string(kOutfitClass), kLibraryId));
  // A reference takes 5 bytes, so this is 262144 / 5 = 52428 slots, just under one piece.
  constexpr std::int32_t kSlotsAtOnce = kPieceBytes / 5;
  for (std::int32_t k = 0; k < count; k += kSlotsAtOnce) {
    writer.References(kFirstOutfitId + k, std::min(kSlotsAtOnce, count - k));
    written();
  }
  // Fills the array up to its declared length: 5 outfits with the default capacity of 8 leave 3
  // nulls.
  writer.Nulls(capacity - count);
}

// Throws unless a part of `size` outfits fits in what is left of the `total` ones.
void CheckPartFits(std::size_t size, std::size_t given, std::size_t total) {
  // Written as a subtraction so that a huge part size cannot overflow a sum. It does not wrap,
  // because every earlier part passed this check and so given is at most total.
  if (size > total - given) {
    throw std::invalid_argument("the list's parts hold more outfits than it counts");
  }
}

void CheckAllGiven(std::size_t given, std::size_t total) {
  if (given != total) {
    throw std::invalid_argument("the list's parts hold fewer outfits than it counts");
  }
}

// Encodes `total` outfits, taken from `nextPart` a part at a time, into `writer`, calling
// `written` after each stretch of records so the caller can pass on what is there.
template <typename NextPart, typename Written>
void Encode(std::size_t total, NextPart&& nextPart, const EncodeOptions& options,
            nrbf::Writer& writer, Written&& written) {
  EncodeHead(total, options, writer, written);
  constexpr std::size_t kOutfitsAtOnce = kPieceBytes / kOutfitRecordBytes;
  std::size_t k = 0;
  // Only an empty optional ends the loop; a part without outfits is passed over.
  while (const std::optional<std::span<const OutfitData>> part = nextPart()) {
    CheckPartFits(part->size(), k, total);
    for (std::size_t at = 0; at < part->size(); at += kOutfitsAtOnce) {
      const auto stretch = part->subspan(at, std::min(kOutfitsAtOnce, part->size() - at));
      // k is the position in the whole list, not in the part. It decides the object ids and
      // whether the first record's longer head is written.
      EncodeOutfitRecords(k, stretch, writer.Append(OutfitRecordsSize(k, stretch.size())));
      k += stretch.size();
      written();
    }
  }
  CheckAllGiven(k, total);
  writer.MessageEnd();
}

// The parts in turn, then nothing.
auto PartsInTurn(OutfitParts parts) {
  // The lambda keeps its own counter, so each call to PartsInTurn starts again from the first
  // part.
  return [parts, next = std::size_t{0}]() mutable -> std::optional<std::span<const OutfitData>> {
    if (next == parts.size()) return std::nullopt;
    return parts[next++];
  };
}

std::size_t TotalSize(OutfitParts parts) {
  std::size_t total = 0;
  for (const auto part : parts) total += part.size();
  return total;
}

// Headers take about 600 bytes and twice the library's name; each outfit 5 for its slot and 69
// for its record.
std::size_t EncodedSizeBound(std::size_t outfits, const EncodeOptions& options) {
  return 1024 + (options.librarySimpleName.size() + kVersionPart.size()) * 2 + outfits * 74;
}

}  // namespace

std::size_t OutfitRecordsSize(std::size_t first, std::size_t count) {
  if (count == 0) return 0;
  // The first record has the long head in place of the usual 9 bytes, hence the exchange. For
  // first 0 and count 2 the result is the head plus 60, plus 69.
  return count * kOutfitRecordBytes + (first == 0 ? FirstOutfitRecordHead().size() - 9 : 0);
}

// The caller must provide OutfitRecordsSize(first, outfits.size()) bytes at out, as nothing here
// checks the room. Returns the position just past the last record.
char* EncodeOutfitRecords(std::size_t first, std::span<const OutfitData> outfits, char* out) {
  std::size_t k = first;
  for (const OutfitData& outfit : outfits) {
    if (k == 0) {
      const std::string& head = FirstOutfitRecordHead();
      std::memcpy(out, head.data(), head.size());
      out += head.size();
    } else {
      out[0] = static_cast<char>(nrbf::RecordType::ClassWithId);
      nrbf::StoreInt32(out + 1, OutfitId(k));
      // The metadata id names the first outfit, whose record carries the class description, so
      // these records can be read only after that one.
      nrbf::StoreInt32(out + 5, kFirstOutfitId);
      out += 9;
    }
    const std::array<int, kOutfitFieldCount> values = OutfitFields(outfit);
    for (std::size_t f = 0; f < kOutfitFieldCount; ++f) nrbf::StoreInt32(out + 4 * f, values[f]);
    out += kValueBytes;
    ++k;
  }
  return out;
}

std::string EncodeOutfits(const std::vector<OutfitData>& outfits, const EncodeOptions& options) {
  nrbf::Writer writer;
  writer.Reserve(EncodedSizeBound(outfits.size(), options));
  const std::span<const OutfitData> whole(outfits);
  Encode(outfits.size(), PartsInTurn({&whole, 1}), options, writer, [] {});
  return writer.Take();
}

void EncodeOutfits(std::size_t count, const NextOutfitPart& nextPart, const EncodeOptions& options,
                   const std::function<void(std::string_view piece)>& sink) {
  nrbf::Writer writer;
  // Less than one piece stays in the buffer after each hand-over check and a stretch adds about
  // one more, so two pieces and a margin are enough however long the list is.
  writer.Reserve(std::min(EncodedSizeBound(count, options), 2 * kPieceBytes + 1024));
  Encode(count, nextPart, options, writer, [&] {
    if (writer.Bytes().size() >= kPieceBytes) {
      // The view points into the writer, which is cleared right after, so the sink must use or
      // copy the bytes before it returns.
      sink(writer.Bytes());
      writer.Clear();
    }
  });
  // There is always something left here, because the message end is written after the last
  // hand-over check.
  sink(writer.Bytes());
}

void EncodeOutfits(std::size_t count, const NextEncodedOutfits& nextPart,
                   const EncodeOptions& options,
                   const std::function<void(std::string_view piece)>& sink) {
  nrbf::Writer writer;
  writer.Reserve(std::min(EncodedSizeBound(count, options), 2 * kPieceBytes + 1024));
  auto passOn = [&] {
    if (writer.Bytes().empty()) return;
    sink(writer.Bytes());
    writer.Clear();
  };
  EncodeHead(count, options, writer, [&] {
    if (writer.Bytes().size() >= kPieceBytes) passOn();
  });
  std::size_t k = 0;
  while (const std::optional<EncodedOutfits> part = nextPart()) {
    // Encoded records already contain their object ids, so they fit only at the position they were
    // encoded for.
    if (part->first != k) throw std::invalid_argument("a part of the list is out of its place");
    CheckPartFits(part->count, k, count);
    if (part->records.size() != OutfitRecordsSize(k, part->count)) {
      throw std::invalid_argument("a part's records are not the size of its outfits");
    }
    if (part->records.empty()) continue;
    // What the writer holds belongs before these records, so it goes out first. That is the rest
    // of the head for the first part and nothing for later ones.
    passOn();
    sink(part->records);
    k += part->count;
  }
  // A shortfall shows only now, after pieces have reached the sink. When this throws, what the
  // sink received has no message end.
  CheckAllGiven(k, count);
  writer.MessageEnd();
  sink(writer.Bytes());
}

void EncodeOutfits(OutfitParts parts, const EncodeOptions& options,
                   const std::function<void(std::string_view piece)>& sink) {
  EncodeOutfits(TotalSize(parts), PartsInTurn(parts), options, sink);
}

void EncodeOutfits(const std::vector<OutfitData>& outfits, const EncodeOptions& options,
                   const std::function<void(std::string_view piece)>& sink) {
  const std::span<const OutfitData> whole(outfits);
  EncodeOutfits({&whole, 1}, options, sink);
}

DecodeResult DecodeOutfits(std::string_view bytes) {
  // An empty result does not mean the bytes are bad, only that their layout is a different one;
  // the graph route then either reads them or explains the error.
  if (auto direct = DecodeUsualOutfitLayout(bytes)) return std::move(*direct);
  return DecodeOutfitsThroughGraph(bytes);
}

DecodeResult DecodeOutfitsThroughGraph(std::string_view bytes) {
  DecodeResult result;
  try {
    const nrbf::Graph graph = nrbf::Read(bytes);
    result.outfits = OutfitReader(graph).Read();
    result.trailingBytes = bytes.size() - graph.endOffset;
    // Set last, so an exception from any step above skips it.
    result.ok = true;
  } catch (const nrbf::FormatError& error) {
    // Only format errors become a result; other exceptions, such as running out of memory, pass
    // through to the caller.
    result.outfits.clear();
    result.error = error.what();
  }
  return result;
}

}  // namespace save
