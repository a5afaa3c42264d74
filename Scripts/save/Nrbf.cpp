/*
 * Implements the lookups of a parsed object graph and the cleaning of names for messages.
 * IndexObjects builds one of two id indexes, a direct table or a sorted list, and Graph::Find then
 * uses whichever was built. Member hides whether a class instance keeps its values in the source
 * stream or in memberValues.
 */
#include "Scripts/save/Nrbf.h"

#include <algorithm>

namespace nrbf {

std::string Printable(std::string_view name, std::size_t limit) {
  std::string text(name.substr(0, limit));
  for (char& c : text) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and turning
    // into '?' where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return name.size() > limit ? text + "..." : text;
}

// Binary search, so items must stay sorted by index. A slot that is not stored comes back as a
// null Value.
Value ArrayData::At(std::int64_t index) const {
  auto found = std::lower_bound(items.begin(), items.end(), index,
                                [](const auto& item, std::int64_t i) { return item.first < i; });
  return found != items.end() && found->first == index ? found->second : Value{};
}

const Object* Graph::FindSparse(std::int32_t id) const {
  auto found = std::lower_bound(sparseIndex_.begin(), sparseIndex_.end(), id,
                                [](const auto& entry, std::int32_t i) { return entry.first < i; });
  return found != sparseIndex_.end() && found->first == id ? &objects[found->second] : nullptr;
}

Value Graph::Member(const Object& object, std::size_t index) const {
  const ClassLayout& layout = classes[object.layout];
  if (!layout.IsRaw()) return memberValues[object.data + index];
  const PrimitiveType type = layout.memberTypes[index].primitive;
  // Raw values are decoded from the stream on each call, so source must still be alive.
  return {Value::Kind::Primitive, type,
          LoadLittleEndian(RawMembers(object) + layout.rawOffsets[index], PrimitiveSize(type))};
}

const std::string* Graph::LibraryName(std::int32_t libraryId) const {
  auto found = libraries.find(libraryId);
  return found == libraries.end() ? nullptr : &found->second;
}

void Graph::IndexObjects() {
  // Both are cleared because Find picks the index by whether sparseIndex_ is empty.
  denseIndex_.clear();
  sparseIndex_.clear();
  if (objects.empty()) return;
  auto [lowest, highest] = std::minmax_element(
      objects.begin(), objects.end(), [](const Object& a, const Object& b) { return a.id < b.id; });
  // Computed in 64 bits, since the span between two 32-bit ids can exceed 32 bits.
  const std::int64_t range = std::int64_t{highest->id} - lowest->id + 1;
  auto duplicate = [](std::int32_t id) {
    return FormatError("object id " + std::to_string(id) + " is used twice");
  };
  // The table is bounded by a small multiple of the object count, itself bounded by the input.
  if (range <= 4 * static_cast<std::int64_t>(objects.size()) + 64) {
    denseBase_ = lowest->id;
    denseIndex_.assign(static_cast<std::size_t>(range), -1);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      auto& slot = denseIndex_[static_cast<std::size_t>(objects[i].id - std::int64_t{denseBase_})];
      // Free slots hold -1, so a slot of 0 or more already belongs to an earlier object.
      if (slot >= 0) throw duplicate(objects[i].id);
      slot = static_cast<std::int32_t>(i);
    }
    return;
  }
  sparseIndex_.reserve(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    sparseIndex_.emplace_back(objects[i].id, static_cast<std::uint32_t>(i));
  }
  // Sorting gives FindSparse the order its binary search needs and puts equal ids side by side for
  // the duplicate check.
  std::sort(sparseIndex_.begin(), sparseIndex_.end());
  auto repeated =
      std::adjacent_find(sparseIndex_.begin(), sparseIndex_.end(),
                         [](const auto& a, const auto& b) { return a.first == b.first; });
  if (repeated != sparseIndex_.end()) throw duplicate(repeated->first);
}

}  // namespace nrbf
