/*
 * Parses JSON in one pass while a callback refuses containers that open at the depth limit and
 * records the key path to each. A second step removes those members from the parsed value, and a
 * path that cannot be named discards the whole result.
 */
#include "engine/BoundedJson.h"

#include <algorithm>

using nlohmann::json;

std::string TooDeep::Dotted() const {
  std::string out;
  for (const std::string& key : path) out += (out.empty() ? "" : ".") + key;
  return out;
}

json ParseWithinDepth(const std::string& text, std::vector<TooDeep>& tooDeep, int maxDepth) {
  struct Level {
    bool object = false;
    std::string key;  // the member being read, in an object
  };
  std::vector<Level> levels;  // the containers open at each depth
  bool wholeTooDeep = false;
  const auto leaveOut = [&](size_t depth) {
    TooDeep cut;
    // The path stops at the first array. If the limit is hit inside the list of {"a": {"b":
    // [...]}}, the path is a, b and all of b goes; under a top-level array it is empty.
    for (size_t i = 0; i < std::min(depth, levels.size()) && levels[i].object; ++i)
      cut.path.push_back(levels[i].key);
    if (cut.path.empty()) {
      wholeTooDeep = true;
      return;
    }
    // Several elements of one array can be too deep, yet they lead to the same member, which is
    // named once.
    if (std::none_of(tooDeep.begin(), tooDeep.end(),
                     [&](const TooDeep& t) { return t.path == cut.path; }))
      tooDeep.push_back(std::move(cut));
  };
  json parsed = json::parse(
      text,
      [&](int depth, json::parse_event_t event, json& value) {
        const size_t at = static_cast<size_t>(depth);
        switch (event) {
          case json::parse_event_t::object_start:
          case json::parse_event_t::array_start:
            if (depth > maxDepth) return false;  // inside a value already left out
            if (depth == maxDepth) {
              leaveOut(at);
              return false;
            }
            // Closing a container is not tracked, so levels left over from finished siblings are
            // dropped when the next one opens.
            levels.resize(at);
            levels.push_back({event == json::parse_event_t::object_start, ""});
            return true;
          case json::parse_event_t::key:
            // A key is reported one deeper than its object's start, so the object's own level is
            // at - 1.
            if (at >= 1 && at <= levels.size()) {
              levels.resize(at);
              levels[at - 1].key = value.get<std::string>();
            }
            return true;
          default:
            return true;
        }
      },
      false);
  if (parsed.is_discarded() || wholeTooDeep) return json(json::value_t::discarded);
  // The parser keeps the outer levels of a value it left out: the member goes as a whole.
  for (const TooDeep& cut : tooDeep) {
    json* at = &parsed;
    // For ads.fake.x this walks to fake and erases x there. If a level on the way is missing or no
    // object, nothing is erased.
    for (size_t i = 0; at && i + 1 < cut.path.size(); ++i) {
      auto it = at->is_object() ? at->find(cut.path[i]) : at->end();
      at = at->is_object() && it != at->end() ? &*it : nullptr;
    }
    if (at && at->is_object()) at->erase(cut.path.back());
  }
  return parsed;
}
