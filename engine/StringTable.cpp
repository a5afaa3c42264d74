/*
 * Loads English first as the fallback, then walks the player's preferred locales until one leads
 * to a table that can be read. Each locale is normalised, matched against the shipped codes, and
 * its file is read through the caller's reader, parsed and cut to length. Find then looks in the
 * chosen table before the English one.
 */
#include "engine/StringTable.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/LogValue.h"

namespace {
using Table = std::map<std::string, std::string, std::less<>>;

bool ContinuesCharacter(char byte) {
  // Bytes after the first of a UTF-8 character have the form 10xxxxxx.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Characters of UTF-8 text (bytes that start one).
size_t Characters(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !ContinuesCharacter(c); }));
}

// Where character `n` of UTF-8 text starts (its size when it has fewer).
size_t ByteOfCharacter(const std::string& text, size_t n) {
  // For "añb" (bytes 61 C3 B1 62) and n = 2, the starts at 0 and 1 are counted, byte 2 is skipped,
  // and 3 is returned.
  for (size_t at = 0, seen = 0; at < text.size(); ++at)
    if (!ContinuesCharacter(text[at]) && seen++ == n) return at;
  return text.size();
}

std::optional<Table> Parse(const std::string& text, const std::string& path, ILog& log) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // ends in the same error below.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    log.Error("Texts not loaded: " + path + " is not a JSON object");
    return std::nullopt;
  }
  Table table;
  for (auto& [key, value] : json.items()) {
    if (!value.is_string()) {
      log.Warning("Texts: " + path + " has no text for " + LogValue(key));
      continue;
    }
    std::string text = value.get<std::string>();
    if (const size_t characters = Characters(text); characters > StringTable::kMostCharacters) {
      // The cut falls where a character starts, so no partial UTF-8 sequence is left at the end.
      text.resize(ByteOfCharacter(text, StringTable::kMostCharacters));
      log.Warning("Texts: " + path + ": the text of " + LogValue(key) + " has " +
                  std::to_string(characters) + " characters, more than any plate holds; cut to " +
                  std::to_string(StringTable::kMostCharacters));
    }
    table.emplace(key, std::move(text));
  }
  return table;
}

std::optional<Table> Read(const std::string& code, const StringTable::Reader& read, ILog& log) {
  const std::string path = "strings/" + code + ".json";
  std::optional<std::string> text = read(path);
  // A missing file is not logged here: Load warns for English and moves on for other languages.
  if (!text) return std::nullopt;
  return Parse(*text, path, log);
}

std::string LanguageOf(const std::string& code) {
  // "pt-BR" gives "pt"; without a hyphen find returns npos and the whole code is kept.
  return code.substr(0, code.find('-'));
}
}  // namespace

std::string NormalizeLocale(std::string_view code) {
  // For "pt_BR.UTF-8" the letters give "pt", the underscore is stepped over, and "BR" ends at the
  // dot, which drops the encoding. "C.UTF-8" becomes "c", which matches no shipped language.
  std::string language, region;
  size_t i = 0;
  for (; i < code.size() && std::isalpha(static_cast<unsigned char>(code[i])); ++i)
    language += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
  if (i < code.size() && (code[i] == '-' || code[i] == '_'))
    for (++i; i < code.size() && std::isalnum(static_cast<unsigned char>(code[i])); ++i)
      region += static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
  return region.empty() ? language : language + "-" + region;
}

const std::vector<std::string>& StringTable::Shipped() {
  static const std::vector<std::string> codes = {"en", "ru", "de", "es", "fr", "pt-BR"};
  return codes;
}

StringTable StringTable::Load(const std::vector<std::string>& preferred, const Reader& read,
                              ILog& log) {
  StringTable t;
  if (auto english = Read("en", read, log))
    t.english_ = std::move(*english);
  else
    log.Warning("Texts: strings/en.json is missing; texts by key show their keys");
  for (const std::string& raw : preferred) {
    const std::string code = NormalizeLocale(raw);
    std::string match;
    // An exact match wins; otherwise the first shipped code of the same language is taken, so both
    // "pt" and "pt-PT" lead to "pt-BR".
    for (const std::string& shipped : Shipped())
      if (shipped == code) match = shipped;
    if (match.empty())
      for (const std::string& shipped : Shipped())
        if (LanguageOf(shipped) == LanguageOf(code)) {
          match = shipped;
          break;
        }
    if (match.empty()) continue;
    // English is already in english_, so chosen_ stays empty and Find falls through to it.
    if (match != "en") {
      std::optional<Table> table = Read(match, read, log);
      // A table that cannot be read passes the turn to the next preference, and language_ is set
      // only once a table is in place.
      if (!table) continue;
      t.chosen_ = std::move(*table);
    }
    t.language_ = match;
    break;
  }
  return t;
}

const std::string* StringTable::Find(std::string_view key) const {
  // The pointer returned refers into this object's map, so it must not outlive the table.
  if (auto it = chosen_.find(key); it != chosen_.end()) return &it->second;
  if (auto it = english_.find(key); it != english_.end()) return &it->second;
  return nullptr;
}
