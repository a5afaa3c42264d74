/*
 * Builds a random display name from an adjective, a noun and a number, each drawn with
 * RandomBelow; names already given are not remembered here, so two calls can return the same one.
 */
#include "server/Names.h"

#include <array>

#include "server/Tokens.h"

namespace lb {

namespace {
// A word listed twice would come up twice as often. Neither list may be empty, since RandomBelow
// divides by its bound.
constexpr std::array kAdjectives{
    "Silver", "Golden", "Velvet", "Crimson", "Azure",  "Amber",  "Coral",   "Ivory",
    "Jade",   "Lilac",  "Misty",  "Rosy",    "Sunny",  "Starry", "Lucky",   "Brave",
    "Gentle", "Swift",  "Clever", "Merry",   "Bright", "Dainty", "Sparkly", "Cosmic",
    "Pearly", "Frosty", "Breezy", "Glossy",  "Satin",  "Silky",  "Mellow",  "Royal"};
constexpr std::array kNouns{"Fox",   "Swan",  "Otter",  "Panda", "Robin",  "Kitten", "Dove",
                            "Fawn",  "Lynx",  "Heron",  "Finch", "Koala",  "Bunny",  "Pony",
                            "Tiger", "Owl",   "Lily",   "Rose",  "Orchid", "Daisy",  "Tulip",
                            "Iris",  "Poppy", "Violet", "Comet", "Star",   "Pearl",  "Ruby",
                            "Opal",  "Gem",   "Ribbon", "Button"};
}  // namespace

std::string MakePlayerName() {
  const std::string adjective = kAdjectives[RandomBelow(kAdjectives.size())];
  const std::string noun = kNouns[RandomBelow(kNouns.size())];
  // RandomBelow(9000) gives 0 to 8999, so the number runs from 1000 to 9999 and has four digits
  // without padding.
  return adjective + " " + noun + " " + std::to_string(1000 + RandomBelow(9000));
}

}  // namespace lb
