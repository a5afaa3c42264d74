#pragma once
// The class and member names of the outfit list's stream, shared by its writer and readers.

#include <array>
#include <string_view>

namespace save {

inline constexpr std::string_view kOutfitClass = "Liora+OutfitData";
inline constexpr std::string_view kOutfitArrayClass = "Liora+OutfitData[]";
// The list's class name is the prefix, the game library's full name and the suffix.
inline constexpr std::string_view kListPrefix =
    "System.Collections.Generic.List`1[[Liora+OutfitData, ";
inline constexpr std::string_view kListSuffix = "]]";
inline constexpr std::array<std::string_view, 3> kListMemberNames = {"_items", "_size", "_version"};

}  // namespace save
