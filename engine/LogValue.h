#pragma once
// A value from outside (a file, the command line) as it goes into a log line: whole when short,
// else its first few hundred bytes (never half a UTF-8 character) and its length. A log line
// stays readable, and a megabyte of junk does not become a megabyte of log.

#include <string>
#include <string_view>

inline constexpr size_t kMostLoggedBytes = 200;

inline std::string LogValue(std::string_view value, size_t most = kMostLoggedBytes) {
  if (value.size() <= most) return std::string(value);
  size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}
