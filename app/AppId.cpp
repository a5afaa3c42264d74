/*
 * Checks an identifier in one pass, tracking only whether the current dot-separated part has a
 * character yet.
 */
#include "app/AppId.h"

namespace {
bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}
}  // namespace

bool IsAppId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  bool partEmpty = true;
  for (char c : id) {
    if (c == '.') {
      if (partEmpty) return false;  // a leading dot, "..", or an empty part
      partEmpty = true;
    } else if (IsIdCharacter(c)) {
      partEmpty = false;
    } else {
      return false;
    }
  }
  // Still true after a trailing dot, so "com.studio." is refused.
  return !partEmpty;
}
