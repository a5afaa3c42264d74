#pragma once
// The texts the player reads, by key, in the player's language: assets/strings/<code>.json per
// language (one flat object of key to text, the same keys in every file), English behind every
// key a table lacks.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

class StringTable {
 public:
  // Reads a file of the assets folder by its path there; nothing when it is missing.
  using Reader = std::function<std::optional<std::string>(const std::string& path)>;

  StringTable() = default;
  // The table of the first preferred language ("pt-BR", "de", "ru_RU.UTF-8") that has one: the
  // same language and region, else the same language in any region; English when none has.
  // An unreadable or malformed table is logged and left out.
  static StringTable Load(const std::vector<std::string>& preferred, const Reader& read, ILog& log);

  // The text of `key`: the chosen language's, else English; nothing when neither has it.
  const std::string* Find(std::string_view key) const;
  // The code of the chosen table ("en" when English is all there is).
  const std::string& language() const { return language_; }
  // The codes of the shipped tables.
  static const std::vector<std::string>& Shipped();
  // No plate holds more (the largest, at the smallest size a text shrinks to, about 650): a
  // longer text is cut when its table is read, with a warning. Fitting an unbounded one to its
  // plate took minutes and gigabytes.
  static constexpr size_t kMostCharacters = 1000;

 private:
  std::string language_ = "en";
  std::map<std::string, std::string, std::less<>> chosen_, english_;
};

// "pt_BR.UTF-8" -> "pt-BR", "DE" -> "de": language in lower case, region in upper case.
std::string NormalizeLocale(std::string_view code);
