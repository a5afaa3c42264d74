/*
 * Turns a language code, with or without a region suffix, into the language's English name by
 * looking up its leading letters in a fixed table.
 */
#include <algorithm>
#include <cctype>
#include <map>

#include "platform/Device.h"

std::string LanguageNameFromCode(const std::string& code) {
  static const std::map<std::string, std::string> names = {
      {"en", "English"},    {"ru", "Russian"},   {"de", "German"},     {"fr", "French"},
      {"es", "Spanish"},    {"it", "Italian"},   {"pt", "Portuguese"}, {"uk", "Ukrainian"},
      {"pl", "Polish"},     {"tr", "Turkish"},   {"nl", "Dutch"},      {"ja", "Japanese"},
      {"zh", "Chinese"},    {"ko", "Korean"},    {"ar", "Arabic"},     {"cs", "Czech"},
      {"sv", "Swedish"},    {"fi", "Finnish"},   {"da", "Danish"},     {"no", "Norwegian"},
      {"nb", "Norwegian"},  {"hu", "Hungarian"}, {"ro", "Romanian"},   {"el", "Greek"},
      {"be", "Belarusian"}, {"kk", "Kazakh"},    {"id", "Indonesian"}, {"vi", "Vietnamese"},
  };
  std::string lang;
  // Reading stops at the first character that is not a letter, so "pt-BR" and "PT_br" both look up
  // "pt". The casts matter because isalpha and tolower are undefined for negative char values.
  for (char c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  auto it = names.find(lang);
  // An empty code, or a longer one such as "deu", has no entry and gives "Unknown".
  return it == names.end() ? "Unknown" : it->second;
}
