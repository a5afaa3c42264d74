#include "OutfitJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

namespace outfit_file {

namespace {
constexpr std::size_t kFlushBytes = 1 << 16;
}  // namespace

// Written directly in the one shape a line has (keys in declared order, no spaces), the same
// bytes a JSON library's compact dump gives, without a tree per line.
void WriteJsonLines(const std::vector<save::OutfitData>& outfits, std::ostream& out) {
  // Each field's text before its value: {"hairIndex": then ,"clipsIndex": and so on.
  std::array<std::string, save::kOutfitFieldCount> prefixes;
  std::size_t lineMax = 3;
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
    prefixes[f] =
        std::string(f ? "," : "{") + "\"" + std::string(save::kOutfitFieldNames[f]) + "\":";
    lineMax += prefixes[f].size() + 11;  // an int takes at most 11 characters
  }
  std::vector<char> buffer(kFlushBytes + lineMax);
  char* p = buffer.data();
  const auto flush = [&] {
    out.write(buffer.data(), p - buffer.data());
    p = buffer.data();
  };
  for (const auto& outfit : outfits) {
    for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
      p = std::copy(prefixes[f].begin(), prefixes[f].end(), p);
      p = std::to_chars(p, p + 11, outfit.*save::kOutfitFields[f]).ptr;
    }
    *p++ = '}';
    *p++ = '\n';
    if (static_cast<std::size_t>(p - buffer.data()) >= kFlushBytes) flush();
  }
  flush();
}

namespace {

// The general reading: any JSON object with exactly the fifteen int fields, and the error that
// says what is wrong with anything else.
bool ParseLine(std::string_view text, save::OutfitData& outfit, std::string& error) {
  const auto line = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (line.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!line.is_object()) {
    error = "not a JSON object";
    return false;
  }
  for (const auto& [key, value] : line.items()) {
    bool known = false;
    for (auto name : save::kOutfitFieldNames) known = known || key == name;
    if (!known) {
      // Quoted as JSON, so a key holding a line break still makes a one-line message.
      error = "unknown field " + nlohmann::json(key).dump();
      return false;
    }
  }
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
    const std::string name(save::kOutfitFieldNames[f]);
    const auto found = line.find(name);
    if (found == line.end()) {
      error = "missing field \"" + name + "\"";
      return false;
    }
    const bool isInt = found->is_number_integer() &&
                       (found->is_number_unsigned()
                            ? found->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                            : found->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  found->get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!isInt) {
      error = "field \"" + name + "\" is not a 32-bit integer";
      return false;
    }
    outfit.*save::kOutfitFields[f] = found->get<int>();
  }
  return true;
}

// The shape to-json writes, read without a tree: the fifteen keys in order, no spaces, JSON
// integers (no leading zeros, no plus sign) within 32 bits, optionally a carriage return at the
// end. False for anything else, which then takes the general reading.
bool ParseWrittenShape(std::string_view text, save::OutfitData& outfit) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto take = [&](std::string_view s) {
    if (static_cast<std::size_t>(end - p) < s.size() || std::string_view(p, s.size()) != s)
      return false;
    p += s.size();
    return true;
  };
  if (!take("{")) return false;
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
    if ((f && !take(",")) || !take("\"") || !take(save::kOutfitFieldNames[f]) || !take("\":"))
      return false;
    const char* digits = p < end && *p == '-' ? p + 1 : p;
    if (digits >= end || *digits < '0' || *digits > '9') return false;
    if (*digits == '0' && digits + 1 < end && digits[1] >= '0' && digits[1] <= '9') return false;
    int value = 0;
    const auto parsed = std::from_chars(p, end, value);
    if (parsed.ec != std::errc()) return false;  // out of range: the general reading says so
    p = parsed.ptr;
    if (p < end && (*p == '.' || *p == 'e' || *p == 'E')) return false;
    outfit.*save::kOutfitFields[f] = value;
  }
  return take("}") && p == end;
}

}  // namespace

bool ReadJsonLines(std::istream& in, std::vector<save::OutfitData>& outfits, std::string& error) {
  int number = 0;
  const auto line = [&](std::string_view text) {
    ++number;
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) return true;
    save::OutfitData outfit;
    if (!ParseWrittenShape(text, outfit) && !ParseLine(text, outfit, error)) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
    outfits.push_back(outfit);
    return true;
  };
  // Read in blocks, lines taken from each as they complete; `partial` holds a line cut by the
  // end of a block.
  std::vector<char> block(1 << 16);
  std::string partial;
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    std::string_view rest(block.data(), static_cast<std::size_t>(in.gcount()));
    for (std::size_t newline; (newline = rest.find('\n')) != std::string_view::npos;) {
      bool ok;
      if (partial.empty()) {
        ok = line(rest.substr(0, newline));
      } else {
        partial.append(rest.substr(0, newline));
        ok = line(partial);
        partial.clear();
      }
      if (!ok) return false;
      rest.remove_prefix(newline + 1);
    }
    partial.append(rest);
  }
  if (in.bad()) {
    error = "cannot read standard input";
    return false;
  }
  return partial.empty() || line(partial);
}

}  // namespace outfit_file
