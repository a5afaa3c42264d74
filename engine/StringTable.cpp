#include "engine/StringTable.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace {
using Table = std::map<std::string, std::string, std::less<>>;

std::optional<Table> Parse(const std::string& text, const std::string& path, ILog& log) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    log.Error("Texts not loaded: " + path + " is not a JSON object");
    return std::nullopt;
  }
  Table table;
  for (auto& [key, value] : json.items()) {
    if (value.is_string())
      table.emplace(key, value.get<std::string>());
    else
      log.Warning("Texts: " + path + " has no text for " + key);
  }
  return table;
}

std::optional<Table> Read(const std::string& code, const StringTable::Reader& read, ILog& log) {
  const std::string path = "strings/" + code + ".json";
  std::optional<std::string> text = read(path);
  if (!text) return std::nullopt;
  return Parse(*text, path, log);
}

std::string LanguageOf(const std::string& code) {
  return code.substr(0, code.find('-'));
}
}  // namespace

std::string NormalizeLocale(std::string_view code) {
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
    for (const std::string& shipped : Shipped())
      if (shipped == code) match = shipped;
    if (match.empty())
      for (const std::string& shipped : Shipped())
        if (LanguageOf(shipped) == LanguageOf(code)) {
          match = shipped;
          break;
        }
    if (match.empty()) continue;
    if (match != "en") {
      std::optional<Table> table = Read(match, read, log);
      if (!table) continue;
      t.chosen_ = std::move(*table);
    }
    t.language_ = match;
    break;
  }
  return t;
}

const std::string* StringTable::Find(std::string_view key) const {
  if (auto it = chosen_.find(key); it != chosen_.end()) return &it->second;
  if (auto it = english_.find(key); it != english_.end()) return &it->second;
  return nullptr;
}
