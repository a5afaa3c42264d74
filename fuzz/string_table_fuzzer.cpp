// libFuzzer target for the string tables: any two tables (English and the player's language)
// load without crashing, every text found is whole UTF-8 of at most the longest a plate holds,
// and the log's lines stay short. Built and run by scripts/fuzz.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzLog.h"
#include "engine/StringTable.h"

namespace {
size_t Characters(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool WholeUtf8(const std::string& text) {
  return nlohmann::json::parse(nlohmann::json(text).dump(), nullptr, false).is_string();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The English table, a zero byte, the player's.
  const size_t zero = input.find('\0');
  const std::string english = input.substr(0, zero);
  const std::string other = zero == std::string::npos ? "" : input.substr(zero + 1);
  FuzzLog log(kMostLogLineBytes);
  const StringTable table = StringTable::Load(
      {"ru"},
      [&](const std::string& path) -> std::optional<std::string> {
        if (path == "strings/en.json") return english;
        if (path == "strings/ru.json" && zero != std::string::npos) return other;
        return std::nullopt;
      },
      log);
  for (const std::string& text : {english, other}) {
    const nlohmann::json keys = nlohmann::json::parse(text, nullptr, false);
    if (!keys.is_object()) continue;
    for (const auto& [key, value] : keys.items()) {
      const std::string* found = table.Find(key);
      if (!found) continue;
      if (Characters(*found) > StringTable::kMostCharacters || !WholeUtf8(*found)) std::abort();
    }
  }
  return 0;
}
