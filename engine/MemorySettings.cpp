/*
 * Reads an integer from the current values, saved or not, or returns the caller's default when the
 * key is absent.
 */
#include "engine/MemorySettings.h"

int MemorySettings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}
