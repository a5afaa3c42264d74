#pragma once
// JSON from outside (stored settings, configuration) parsed with a cap on its nesting: writing a
// value out again, or walking it, recurses once per level, and 100,000 levels overflow the
// stack. A member whose value reaches deeper than the cap is left out of the result and named.
// Include only where JSON is parsed anyway (it brings in nlohmann/json.hpp).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Far deeper than any file the game reads needs, far shallower than a stack can take.
inline constexpr int kMaxJsonDepth = 64;

struct TooDeep {
  std::vector<std::string> path;  // the keys from the top to the member left out
  std::string Dotted() const;     // "ads.fake.x"
};

// The parsed value, or a discarded one for malformed text (as nlohmann::json::parse with
// exceptions off). A value that would open level `maxDepth` (the top level is 0) is cut off at
// the innermost member above it that is reached through objects alone (through an array, the
// array's own member goes), and that member's key path is added to `tooDeep`. A top level that
// is itself too deep gives a discarded value.
nlohmann::json ParseWithinDepth(const std::string& text, std::vector<TooDeep>& tooDeep,
                                int maxDepth = kMaxJsonDepth);
