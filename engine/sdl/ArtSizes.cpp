/*
 * Converts between a map of sizes by path and its text form, one line per entry. Both directions
 * drop entries that break the format, so one bad line does not cost the others.
 */
#include "engine/sdl/ArtSizes.h"

#include <charconv>
#include <string_view>

namespace {
// Takes a number and the one space after it off the front of the line. From "64 32 a b.svg" two
// calls leave "a b.svg", so a path may contain spaces.
bool TakeNumber(std::string_view& line, int& out) {
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), out);
  if (ec != std::errc() || end == line.data() + line.size() || *end != ' ') return false;
  line.remove_prefix(static_cast<size_t>(end - line.data()) + 1);
  return true;
}
}  // namespace

ArtSizes ParseArtSizes(const std::string& text, int maxSide) {
  ArtSizes sizes;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
    ArtSize s;
    if (!TakeNumber(line, s.w) || !TakeNumber(line, s.h)) continue;
    if (s.w < 1 || s.h < 1 || s.w > maxSide || s.h > maxSide || line.empty()) continue;
    // If a path occurs twice, the later line wins.
    sizes[std::string(line)] = s;
  }
  return sizes;
}

std::string FormatArtSizes(const ArtSizes& sizes) {
  std::string out;
  // A path with a newline would split into two lines and be misread, so it is left out.
  for (const auto& [path, s] : sizes)
    if (s.w > 0 && s.h > 0 && !path.empty() && path.find('\n') == std::string::npos)
      out += std::to_string(s.w) + ' ' + std::to_string(s.h) + ' ' + path + '\n';
  return out;
}
